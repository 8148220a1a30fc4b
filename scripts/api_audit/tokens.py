"""Tokens of an Object Pascal source: identifiers, numbers, strings, symbols and compiler
directives; comments ({ }, (* *), //) are dropped and only remembered by line."""

import re
from dataclasses import dataclass


@dataclass
class Tok:
    kind: str  # "id", "num", "str", "sym", "dir"
    text: str
    line: int

    @property
    def low(self):
        return self.text.lower()


_IDENT = re.compile(r"&?[A-Za-z_][A-Za-z0-9_]*")
_NUMBER = re.compile(r"\$[0-9A-Fa-f]+|%[01]+|&[0-7]+|[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?")
_CHARCODE = re.compile(r"#(\$[0-9A-Fa-f]+|[0-9]+)")


def tokenize(text):
    """Tokens of the whole text and the set of lines where a comment shares a line with code."""
    toks = []
    mixed = set()
    comment_lines = set()
    i, n, line = 0, len(text), 1
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if c in " \t\r\f\v\x00":
            i += 1
            continue
        start_line = line
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comment_lines.add(line)
            i = j
            continue
        if c == "{" or text.startswith("(*", i):
            close = "}" if c == "{" else "*)"
            body_start = i + (1 if c == "{" else 2)
            j = text.find(close, body_start)
            j = n if j < 0 else j
            body = text[body_start:j]
            line += body.count("\n")
            i = j + len(close)
            if body.startswith("$"):
                toks.append(Tok("dir", body, start_line))
            else:
                comment_lines.update(range(start_line, line + 1))
            continue
        if c == "'" or c == "#":
            # A string: quoted pieces and character codes, side by side.
            j = i
            while j < n:
                if text[j] == "'":
                    k = j + 1
                    while k < n:
                        if text[k] == "'":
                            if k + 1 < n and text[k + 1] == "'":
                                k += 2
                                continue
                            break
                        if text[k] == "\n":
                            break
                        k += 1
                    j = k + 1
                    continue
                m = _CHARCODE.match(text, j)
                if m:
                    j = m.end()
                    continue
                break
            if j == i:  # a lone "#"
                j = i + 1
            toks.append(Tok("str", text[i:j], line))
            i = j
            continue
        m = _NUMBER.match(text, i) if (c.isdigit() or c in "$%" or (c == "&" and i + 1 < n and text[i + 1].isdigit())) else None
        if m and m.end() > i:
            toks.append(Tok("num", m.group(0), line))
            i = m.end()
            continue
        m = _IDENT.match(text, i)
        if m:
            toks.append(Tok("id", m.group(0), line))
            i = m.end()
            continue
        if text.startswith(":=", i):
            toks.append(Tok("sym", ":=", line))
            i += 2
            continue
        toks.append(Tok("sym", c, line))
        i += 1
    code_lines = {t.line for t in toks}
    mixed = code_lines & comment_lines
    return toks, mixed
