"""The topics of a generated help document and the scope marks of its member lists."""

import re
from dataclasses import dataclass

from .pascal_api import CLASS_KINDS, MEMBER_KINDS, ROUTINE_WORDS
from .names import norm


@dataclass
class Topic:
    id: str
    title: str
    path: str
    kind: str
    line: int


_FOOTNOTES = re.compile(r"#\{\\footnote ((?:\\.|[^{}\\])*)\}\s*\$\{\\footnote ((?:\\.|[^{}\\])*)\}")
_ITEM = re.compile(r"((?:\{\\\{bmc [A-Za-z]+\.bmp\\\}\})*)\s*\{\\uldb ((?:\\.|[^{}\\])*)\}\{\\v ((?:\\.|[^{}\\])*)\}")
_KIND_WORDS = sorted(CLASS_KINDS + MEMBER_KINDS + ("type", "constant", "field", "variable")
                     + ROUTINE_WORDS + ("constructor", "destructor"), key=len, reverse=True)
LIST_KINDS = {"Properties": "property", "Methods": "method", "Events": "event"}


def rtf_text(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            if s[i + 1] == "'" and i + 3 < len(s) + 1:
                try:
                    out.append(bytes([int(s[i + 2:i + 4], 16)]).decode("cp1252", "replace"))
                except ValueError:
                    out.append("?")
                i += 4
                continue
            out.append(s[i + 1])
            i += 2
            continue
        out.append(s[i])
        i += 1
    return "".join(out)


def split_title(title):
    """"TFoo.Bar method" -> ("TFoo.Bar", "method"); None for titles of no API kind. The kind
    word may come in the source's letter case ("PadLeft Function"), and "packed" before a record
    or object names no kind of its own."""
    low = title.lower()
    for k in _KIND_WORDS:
        if low.endswith(" " + k) and len(title) > len(k) + 1:
            path = title[: -len(k) - 1].rstrip()
            if k in ("record", "object") and path.lower().endswith((" packed", " bitpacked")):
                path = path.rsplit(" ", 1)[0].rstrip()
            return path, k
    return None


def read_document(text):
    """The topics of API kinds, and the scope of each member list entry by (owner, kind, name)."""
    topics, scopes, ignored = [], {}, 0
    list_owner = None
    for lineno, line in enumerate(text.split("\n"), 1):
        m = _FOOTNOTES.search(line)
        if m:
            tid, title = rtf_text(m.group(1)), rtf_text(m.group(2))
            list_owner = None
            words = title.rsplit(" ", 1)
            if len(words) == 2 and words[1] in LIST_KINDS:
                list_owner = (norm(words[0]), LIST_KINDS[words[1]])
                continue
            parts = split_title(title)
            if parts is None:
                ignored += 1
                continue
            topics.append(Topic(tid, title, parts[0], parts[1], lineno))
            continue
        if list_owner is not None:
            for im in _ITEM.finditer(line):
                marks = im.group(1)
                scope = "published" if "Published.bmp" in marks.split("}}")[0] else \
                    "protected" if "Protected.bmp" in marks.split("}}")[0] else "public"
                scopes[(list_owner[0], list_owner[1], norm(rtf_text(im.group(2))))] = scope
    return topics, scopes
