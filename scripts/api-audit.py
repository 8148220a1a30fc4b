#!/usr/bin/env python3
"""Audits generated help documents against the public API that their units declare.

The API comes from a token reader of the unit's interface section written for this audit alone:
comments ({ }, (* *), //), strings, compiler directives (both branches of {$IFDEF} are read, as
the generator reads them), generics with constraints, nested types, records with variant parts,
helpers, interfaces with GUIDs, attributes, class var, strict sections, operators, overloads,
hint directives and forward declarations. The document side reads the RTF topics
(#{\\footnote ID}${\\footnote TITLE}) and the scope marks of the member lists.

  api-audit.py [--list] [--constructs] UNIT.pas DOC.rtf      one unit and its document
  api-audit.py [--list] [--constructs] --tree SRC DOCS ...  every unit below SRC, whose
                                                             document is DOCS/<rel>.rtf

A public API item (class, record, interface, object, helper, method, property, event, unit
routine, type, constant) is correct when one topic names it with its owner path, its name and
its kind, and its member list entry shows its visibility. A topic that names nothing public, or
names it with another kind or visibility, is wrong. Fields and variables may have topics (they
count neither way); a published property redeclared without a type gets no topic.
"""

import argparse
import os
import re
import sys
from collections import Counter, defaultdict
from dataclasses import dataclass, field

# ----------------------------------------------------------------------------------------------
# Tokens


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


# ----------------------------------------------------------------------------------------------
# API items

CLASS_KINDS = ("class", "record", "interface", "object", "dispinterface",
               "class helper", "record helper", "type helper")
MEMBER_KINDS = ("method", "property", "event")
ROUTINE_WORDS = ("procedure", "function", "operator")
# Kinds whose topics count neither way: fields and variables, and a property that only
# redeclares an inherited one ("property Align;", "property Color default clRed;").
OPTIONAL_KINDS = ("field", "variable", "redeclared")


@dataclass
class Item:
    owner: str  # owner path, "" at unit level
    name: str  # with type parameters, without constraints
    kind: str  # a title kind: CLASS_KINDS, MEMBER_KINDS, "type", "constant", a routine word,
    #            or "field", "variable", "redeclared"
    vis: str  # "published", "protected", "public", "default" (a class's first section), "private"
    line: int
    tags: set = field(default_factory=set)
    hidden: bool = False  # private, or inside a type that is not public
    unsure: bool = False  # the audit cannot tell how this item should be titled

    @property
    def path(self):
        return f"{self.owner}.{self.name}" if self.owner else self.name


SECTION_WORDS = {"private": "private", "protected": "protected", "public": "public",
                 "published": "published", "automated": "public"}
METHOD_WORDS = ("procedure", "function", "constructor", "destructor", "operator")
HINTS = ("deprecated", "platform", "experimental", "library", "unimplemented")
ROUTINE_DIRECTIVES = set(HINTS) | {
    "overload", "inline", "cdecl", "stdcall", "safecall", "pascal", "register", "winapi",
    "assembler", "varargs", "external", "export", "far", "near", "forward", "noreturn",
    "iocheck", "local", "nostackframe", "interrupt", "mwpascal", "hardfloat", "vectorcall",
    "compilerproc", "rtlproc", "internproc", "internconst", "softfloat", "saveregisters",
    "oldfpccall", "syscall", "cppdecl", "weakexternal", "alias", "ms_abi_default",
    "ms_abi_cdecl", "sysv_abi_default", "sysv_abi_cdecl", "cblock", "extdecl", "public",
    "unaligned", "noinline", "section"}
METHOD_DIRECTIVES = (ROUTINE_DIRECTIVES - {"public", "export", "forward"}) | {
    "virtual", "override", "abstract", "reintroduce", "dynamic", "static", "final", "message",
    "dispid", "enumerator", "optional", "required", "default"}
TYPE_DIRECTIVES = {"cdecl", "stdcall", "safecall", "pascal", "register", "winapi", "mwpascal",
                   "far", "near", "varargs", "vectorcall", "hardfloat", "cblock", "extdecl",
                   "is", "ms_abi_default", "sysv_abi_default"} | set(HINTS)
SECTION_STARTS = {"type", "const", "resourcestring", "var", "threadvar", "uses", "procedure",
                  "function", "operator", "implementation", "initialization", "finalization",
                  "begin", "exports", "label"}


class UnitReader:
    """Reads the interface section of one unit into API items. Never fails: what it does not
    know it passes over to the next ";" at the same bracket depth."""

    def __init__(self, text):
        self.toks, self.mixed_lines = tokenize(text)
        self.toks = [t for t in self.toks if t.kind != "dir"]
        self.i = 0
        self.items = []
        self.unit_name = None
        self.has_implementation = False

    # -- token helpers
    def peek(self, k=0):
        j = self.i + k
        return self.toks[j] if j < len(self.toks) else None

    def plow(self, k=0):
        t = self.peek(k)
        return t.low if t is not None and t.kind == "id" else (t.text if t else "")

    def next(self):
        t = self.peek()
        self.i += 1
        return t

    def at_end(self):
        return self.i >= len(self.toks)

    def skip_to_semicolon(self, stop_words=()):
        """Passes to after the next ";" outside brackets; an inline record or object type is
        passed as a whole. Stops before a word of stop_words at depth 0 (not consumed)."""
        depth = 0
        while not self.at_end():
            t = self.peek()
            if t.kind == "sym":
                if t.text in "([":
                    depth += 1
                elif t.text in ")]":
                    depth = max(0, depth - 1)
                elif t.text == ";" and depth == 0:
                    self.i += 1
                    return
            elif t.kind == "id" and depth == 0:
                if t.low in stop_words:
                    return
                if t.low in ("record", "object") and not self.after_of():
                    self.i += 1
                    self.skip_body()
                    continue
            self.i += 1

    def after_of(self):
        """True when the token at the position follows "of" ("procedure of object")."""
        return self.i > 0 and self.toks[self.i - 1].low == "of"

    def skip_body(self):
        """Passes a record or class body up to and including its "end"."""
        depth = 0
        while not self.at_end():
            t = self.peek()
            if t.kind == "id" and t.low in ("record", "object") and not self.after_of():
                depth += 1
            elif t.kind == "id" and t.low == "end":
                if depth == 0:
                    self.i += 1
                    return
                depth -= 1
            self.i += 1

    def skip_balanced(self, open_ch, close_ch):
        depth = 0
        while not self.at_end():
            t = self.next()
            if t.kind == "sym" and t.text == open_ch:
                depth += 1
            elif t.kind == "sym" and t.text == close_ch:
                depth -= 1
                if depth <= 0:
                    return

    def skip_attributes(self):
        while self.plow() == "[":
            self.skip_balanced("[", "]")

    def read_generic_params(self):
        """At "<": reads the type parameters and returns "<T,U>" without constraints."""
        names, depth, expect_name, constraint = [], 0, True, False
        while not self.at_end():
            t = self.next()
            if t.kind == "sym" and t.text == "<":
                depth += 1
                if depth > 1:
                    expect_name = False
                continue
            if t.kind == "sym" and t.text == ">":
                depth -= 1
                if depth == 0:
                    break
                continue
            if depth == 1 and t.kind == "sym" and t.text == ";":
                expect_name, constraint = True, False
                continue
            if depth == 1 and t.kind == "sym" and t.text == ",":
                expect_name = not constraint
                continue
            if depth == 1 and t.kind == "sym" and t.text == ":":
                expect_name, constraint = False, True
                continue
            if depth == 1 and expect_name and t.kind == "id" and t.low not in ("const",):
                names.append(t.text)
                continue
            if t.kind == "sym" and t.text in ";=" and depth == 0:
                break
        return "<" + ",".join(names) + ">"

    def add(self, owner, name, kind, vis, line, tags=(), hidden=False, unsure=False):
        it = Item(owner, name, kind, vis, line, set(tags), hidden or vis == "private", unsure)
        if self.line_mixed(line):
            it.tags.add("comment beside code")
        if "<" in name:
            it.tags.add("generic")
        if name.startswith("&"):
            it.tags.add("escaped name")
        self.items.append(it)
        return it

    def line_mixed(self, line):
        return line in self.mixed_lines or (line - 1) in self.mixed_lines

    # -- the unit
    def read(self):
        # The unit header: "unit" Name ("." Name)* ";" before "interface".
        while not self.at_end():
            t = self.next()
            if t.kind == "id" and t.low == "unit":
                parts = []
                while not self.at_end() and self.plow() != ";":
                    parts.append(self.next().text)
                self.unit_name = "".join(parts).strip()
                break
            if t.kind == "id" and t.low in ("program", "library", "package"):
                return self
        if self.unit_name is None:
            return self
        while not self.at_end() and self.plow() != "interface":
            self.i += 1
        self.i += 1
        mode = None
        while not self.at_end():
            t = self.peek()
            low = self.plow()
            if t.kind == "id" and low in ("implementation", "initialization", "finalization"):
                self.has_implementation = low == "implementation"
                break
            if t.kind == "id" and low == "end" and self.plow(1) == ".":
                break
            if t.kind == "sym" and t.text == "[":
                self.skip_attributes()
                continue
            if t.kind == "sym" and t.text == ";":
                self.i += 1
                continue
            if low in ("uses", "exports", "label"):
                self.skip_to_semicolon()
                mode = None
                continue
            if low == "type":
                mode = "type"
                self.i += 1
                continue
            if low in ("const", "resourcestring"):
                mode = "const"
                self.i += 1
                continue
            if low in ("var", "threadvar"):
                mode = "var"
                self.i += 1
                continue
            if low == "property":  # a unit-level property
                self.read_property("", "public", hidden=False, tags=())
                continue
            if low in ROUTINE_WORDS or (low == "generic" and self.plow(1) in ROUTINE_WORDS):
                self.read_routine("", "public", hidden=False, in_class=False, tags=())
                continue
            if t.kind == "id" and mode == "type":
                self.read_type_decl("", "public", hidden=False)
                continue
            if t.kind == "id" and mode == "const":
                self.read_const("", "public", hidden=False)
                continue
            if t.kind == "id" and mode == "var":
                self.read_vars("", "variable", "public", hidden=False)
                continue
            start = self.i
            self.skip_to_semicolon(stop_words=SECTION_STARTS)
            if self.i == start:
                self.i += 1
        return self

    def read_const(self, owner, vis, hidden, tags=()):
        t = self.next()
        if self.plow() in (":", "="):
            self.add(owner, t.text, "constant", vis, t.line, tags, hidden)
        self.skip_to_semicolon()
        self.skip_hints()

    def read_vars(self, owner, kind, vis, hidden, tags=()):
        names = [self.next()]
        while self.plow() == ",":
            self.i += 1
            if self.peek() is not None and self.peek().kind == "id":
                names.append(self.next())
        for t in names:
            if t.kind == "id" and self.plow() == ":":
                self.add(owner, t.text, kind, vis, t.line, tags, hidden)
        self.skip_to_semicolon()
        # A procedural variable's calling convention; at unit level an "external" clause.
        more = {"external", "public", "export", "cvar"} if not owner else set()
        while self.plow() in TYPE_DIRECTIVES | more:
            self.skip_to_semicolon()

    def skip_hints(self):
        while self.plow() in HINTS:
            self.skip_to_semicolon()

    def read_routine(self, owner, vis, hidden, in_class, tags):
        tags = set(tags)
        line = self.peek().line
        if self.plow() == "generic":
            self.i += 1
        if self.plow() == "class":
            self.i += 1
            tags.add("class method")
        word = self.next().low
        if word == "operator":
            tags.add("operator")
        name_tok = self.next()
        if name_tok is None:
            return
        name = name_tok.text
        unsure = False
        if name_tok.kind != "id":
            # An operator written as its symbol ("+", ":=", "**").
            unsure = True
            while self.peek() is not None and self.peek().kind == "sym" and self.peek().text not in "(;":
                name += self.next().text
        # A method resolution clause "procedure IFoo.Bar = Baz;" maps, it declares nothing.
        qualified = False
        while self.plow() == "." and self.peek(1) is not None and self.peek(1).kind == "id":
            self.i += 2
            qualified = True
        if self.plow() == "<":
            name += self.read_generic_params()
        if self.plow() == "=" or qualified:
            self.skip_to_semicolon()
            return
        if self.plow() == "(":
            self.skip_balanced("(", ")")
        self.skip_to_semicolon()
        directives = METHOD_DIRECTIVES if in_class else ROUTINE_DIRECTIVES
        overload = False
        while self.plow() in directives or self.plow() == "[":
            if self.plow() == "overload":
                overload = True
            if self.plow() == "[":
                self.skip_balanced("[", "]")
                if self.plow() == ";":
                    self.i += 1
                continue
            self.skip_to_semicolon()
        if word == "operator" and not in_class:
            unsure = True  # how a unit-level operator is titled is not settled
        if in_class:
            kind = "method"
        else:
            kind = word
            if not owner and name.lower() == "register":
                return  # the unit's registration routine is no API of its own
        it = self.add(owner, name, kind, vis, line, tags, hidden, unsure)
        if overload:
            it.tags.add("overload")

    def read_type_decl(self, owner, vis, hidden, tags=()):
        """Name [<params>] = definition ;"""
        tags = set(tags)
        if self.plow() == "generic":
            self.i += 1
        name_tok = self.next()
        if name_tok is None:
            return
        name = name_tok.text
        line = name_tok.line
        if self.plow() == "<":
            name += self.read_generic_params()
        if self.plow() != "=":
            self.skip_to_semicolon()
            return
        self.i += 1
        if self.plow() == "type" and self.plow(1) in ("class", "record", "object", "interface"):
            self.i += 1  # "type class ... end" is still a class body (rare)
        packed = False
        while self.plow() in ("packed", "bitpacked"):
            packed = True
            self.i += 1
        word = self.plow()
        path = f"{owner}.{name}" if owner else name
        kind = None
        ancestors_open = False
        if word == "class":
            nxt = self.plow(1)
            if nxt == "of":
                self.i += 2
                self.add(owner, name, "type", vis, line, tags | {"class of"}, hidden)
                self.skip_to_semicolon()
                self.skip_type_directives()
                return
            if nxt == ";":
                self.i += 2  # a forward declaration
                return
            self.i += 1
            kind = "class"
            while self.plow() in ("abstract", "sealed"):
                self.i += 1
            if self.plow() == "helper":
                self.i += 1
                kind = "class helper"
                tags.add("helper")
        elif word in ("objcclass", "objcprotocol", "objccategory", "cppclass"):
            self.i += 1
            kind = "class"
            tags.add("foreign class")
        elif word in ("record", "object"):
            self.i += 1
            kind = word
            if word == "record" and self.plow() == "helper":
                self.i += 1
                kind = "record helper"
                tags.add("helper")
            if packed:
                tags.add("packed")
        elif word in ("interface", "dispinterface"):
            if self.plow(1) == ";":
                self.i += 2
                return
            self.i += 1
            kind = word
        elif word == "type" and self.plow(1) == "helper":
            self.i += 2
            kind = "type helper"
            tags.add("helper")
        if kind is None:
            self.add(owner, name, "type", vis, line, tags, hidden)
            self.skip_type_def()
            return
        if self.plow() == "(":
            self.skip_balanced("(", ")")
            ancestors_open = True
        if self.plow() == "for":  # helpers: "helper [(Ancestor)] for TType"
            self.i += 1
            self.next()
            while self.plow() == "." and self.peek(1) is not None:
                self.i += 2
        if "foreign class" in tags and self.plow() == "external":
            self.i += 1
            if self.peek() is not None and self.peek().kind == "str":
                self.i += 1
            if self.plow() == "name":
                self.i += 2
            if self.plow() == "(":
                self.skip_balanced("(", ")")
        if self.plow() == ";" and kind == "class" and ancestors_open:
            self.i += 1
            self.add(owner, name, kind, vis, line, tags | {"one-line class"}, hidden)
            return
        if self.plow() == ";" and kind in ("class", "objcclass"):
            self.i += 1
            return
        if kind in ("interface", "dispinterface") and self.plow() == "[":
            self.skip_balanced("[", "]")  # the GUID
        self.add(owner, name, kind, vis, line, tags, hidden)
        self.read_body(path, kind, hidden or vis == "private", tags)
        self.skip_hints()
        if self.plow() == ";":
            self.i += 1

    def skip_type_directives(self):
        while self.plow() in TYPE_DIRECTIVES:
            self.skip_to_semicolon()

    def skip_type_def(self):
        self.skip_to_semicolon(stop_words=())
        self.skip_type_directives()

    def read_body(self, path, owner_kind, hidden, owner_tags):
        """Members up to the "end" that closes the body of a class-like type."""
        is_class = owner_kind in ("class", "object", "class helper")
        vis = "default" if is_class else "public"
        base = {f"member of {owner_kind.split()[-1] if 'helper' in owner_kind else owner_kind}"}
        if "." in path:
            base.add("nested")
        sect_tags = set()
        mode = "fields"
        after_nested = False
        while not self.at_end():
            t = self.peek()
            low = self.plow()
            if t.kind == "sym":
                if t.text == "[":
                    self.skip_attributes()
                else:
                    self.i += 1
                continue
            if low == "end":
                self.i += 1
                return
            if low in ("implementation", "initialization", "finalization") and self.plow(1) != ":":
                return  # a body left open: the rest is not the class's
            strict = low == "strict" and self.plow(1) in ("private", "protected")
            if strict or (low in SECTION_WORDS and self.plow(1) not in (":", ",")):
                if strict:
                    self.i += 1
                word_tok = self.next()
                vis = SECTION_WORDS[word_tok.low]
                sect_tags = set()
                if strict:
                    sect_tags.add("strict section")
                if word_tok.text != word_tok.low or (strict and t.text != "strict"):
                    sect_tags.add("mixed-case section")
                mode = "fields"
                continue
            tags = base | sect_tags | ({"after nested type"} if after_nested else set())
            member_hidden = hidden or vis == "private"
            if low == "case" and owner_kind in ("record", "object"):
                self.skip_variant_part()
                return
            if low == "class" and self.plow(1) in ("var", "threadvar"):
                self.i += 2
                mode = "class var"
                continue
            if low in ("var", "threadvar"):
                self.i += 1
                mode = "fields"
                continue
            if low == "type":
                self.i += 1
                mode = "type"
                continue
            if low in ("const", "resourcestring"):
                self.i += 1
                mode = "const"
                continue
            if low in METHOD_WORDS or (low == "class" and self.plow(1) in METHOD_WORDS) \
                    or (low == "generic" and self.plow(1) in METHOD_WORDS + ("class",)):
                mode = "fields"
                self.read_routine(path, vis, member_hidden, in_class=True, tags=tags)
                continue
            if low == "property" or (low == "class" and self.plow(1) == "property"):
                mode = "fields"
                self.read_property(path, vis, member_hidden, tags)
                continue
            if t.kind != "id":
                self.i += 1
                continue
            if mode == "type" or (self.plow(1) == "=" and self.plow(2) in CLASS_KINDS):
                if mode != "type":
                    # The same type header twice, in two {$IFDEF} branches: the second one
                    # stands for the first.
                    self.i += 2
                    self.skip_class_header()
                    continue
                self.read_type_decl(path, vis, member_hidden, tags)
                after_nested = True
                continue
            if mode == "const":
                self.read_const(path, vis, member_hidden, tags)
                continue
            self.read_vars(path, "field", vis, member_hidden, tags | ({"class var"} if mode == "class var" else set()))

    def skip_class_header(self):
        while self.plow() in ("class", "record", "object", "interface", "packed", "abstract",
                              "sealed", "helper", "dispinterface"):
            self.i += 1
        if self.plow() == "(":
            self.skip_balanced("(", ")")
        if self.plow() == "for":
            self.i += 2
        if self.plow() == "[":
            self.skip_balanced("[", "]")

    def skip_variant_part(self):
        """From "case" to the "end" that closes the record (the variant part is last)."""
        depth = 0
        while not self.at_end():
            t = self.next()
            if t.kind == "sym" and t.text == "(":
                depth += 1
            elif t.kind == "sym" and t.text == ")":
                depth -= 1
            elif t.kind == "id" and depth == 0 and t.low == "end":
                return
            elif t.kind == "id" and t.low in ("record", "object") and depth > 0:
                self.skip_body()

    def read_property(self, owner, vis, hidden, tags):
        tags = set(tags)
        line = self.peek().line
        if self.plow() == "class":
            self.i += 1
            tags.add("class method")
        self.i += 1  # "property"
        name_tok = self.next()
        if name_tok is None:
            return
        typed = self.plow() in (":", "[")
        self.skip_to_semicolon()
        while self.plow() in HINTS or (self.plow() == "default" and self.plow(1) == ";"):
            self.skip_to_semicolon()
        if not typed:
            self.add(owner, name_tok.text, "redeclared", vis, line, tags, hidden)
            return
        kind = "event" if name_tok.text.lstrip("&").lower().startswith("on") else "property"
        self.add(owner, name_tok.text, kind, vis, line, tags, hidden)


def read_unit(text):
    reader = UnitReader(text).read()
    items = reader.items
    counts = Counter((norm(it.path), it.kind) for it in items if not it.hidden)
    for it in items:
        if counts[(norm(it.path), it.kind)] > 1:
            it.tags.add("overload")
    return reader


# ----------------------------------------------------------------------------------------------
# The document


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
    """"TFoo.Bar method" -> ("TFoo.Bar", "method"); None for titles of no API kind."""
    for k in _KIND_WORDS:
        if title.endswith(" " + k) and len(title) > len(k) + 1:
            return title[: -len(k) - 1].strip(), k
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


# ----------------------------------------------------------------------------------------------
# Matching

def norm(path):
    """Comparable form of a path: no blanks, no "&" escapes, "," between type parameters,
    letter case ignored (as the language ignores it)."""
    p = re.sub(r"\s+", "", path).replace("&", "").replace(";", ",")
    return p.lower()


def expected_id(it):
    raw = f"{it.owner}_{it.name}" if it.kind in MEMBER_KINDS else it.path
    return re.sub(r"[^A-Za-z0-9_.]", "_", raw)


def id_fits(it, tid):
    exp = expected_id(it).lower()
    t = tid.lower()
    return t == exp or re.fullmatch(re.escape(exp) + r"_[0-9]+", t) is not None


def kind_fits(item_kind, topic_kind):
    if item_kind == topic_kind:
        return True
    return item_kind == "dispinterface" and topic_kind == "interface"


@dataclass
class UnitResult:
    unit: str
    items: int = 0
    correct: int = 0
    missing: list = field(default_factory=list)  # Items
    wrong: list = field(default_factory=list)  # (Topic, reason)
    topics: int = 0
    optional: int = 0
    unsure: int = 0
    bad_ids: list = field(default_factory=list)  # (Item, Topic)
    redeclared: int = 0
    by_tag: dict = field(default_factory=lambda: defaultdict(lambda: [0, 0]))  # tag -> [items, correct]
    by_kind: dict = field(default_factory=lambda: defaultdict(lambda: [0, 0]))


def vis_fits(it, shown):
    if it.vis == "default":
        return shown in ("public", "published")
    return shown == it.vis


def audit(unit_text, doc_text, unit_label=""):
    reader = read_unit(unit_text)
    topics, scopes = read_document(doc_text)
    res = UnitResult(unit_label or reader.unit_name or "?")
    api = [it for it in reader.items if not it.hidden and not it.unsure
           and it.kind not in OPTIONAL_KINDS]
    res.redeclared = sum(1 for it in reader.items if it.kind == "redeclared" and not it.hidden)
    res.unsure = sum(1 for it in reader.items if it.unsure and not it.hidden)
    res.topics = len(topics)
    by_key = defaultdict(list)
    for it in api:
        by_key[norm(it.path)].append(it)
    topic_by_key = defaultdict(list)
    for tp in topics:
        topic_by_key[norm(tp.path)].append(tp)
    hidden_paths = {norm(it.path) for it in reader.items if it.hidden}
    other_paths = {norm(it.path): it for it in reader.items if not it.hidden}
    hidden_names = {norm(it.name) for it in reader.items if it.hidden}
    names = defaultdict(list)
    for it in reader.items:
        if not it.hidden:
            names[norm(it.name)].append(it)

    good = set()
    for key, tps in topic_by_key.items():
        items = list(by_key.get(key, []))
        for tp in tps:
            match = None
            for it in items:
                if kind_fits(it.kind, tp.kind):
                    match = it
                    break
            if match is None:
                res.wrong.append((tp, classify(tp, key, by_key, hidden_paths, other_paths, names,
                                                  hidden_names)))
                continue
            items.remove(match)
            if match.kind in MEMBER_KINDS and match.owner:
                shown = scopes.get((norm(match.owner), match.kind, norm(match.name)))
                if shown is None:
                    res.wrong.append((tp, "not in its member list"))
                    continue
                if not vis_fits(match, shown):
                    res.wrong.append((tp, f"shown {shown}, declared {match.vis}"))
                    continue
            good.add(id(match))
            if not id_fits(match, tp.id):
                res.bad_ids.append((match, tp))
    for tp, reason in list(res.wrong):
        if reason == "optional":
            res.wrong.remove((tp, reason))
            res.optional += 1
    res.items = len(api)
    for it in api:
        ok = id(it) in good
        res.correct += ok
        if not ok:
            res.missing.append(it)
        for tag in it.tags | {"(all)"}:
            res.by_tag[tag][0] += 1
            res.by_tag[tag][1] += ok
        res.by_kind[it.kind][0] += 1
        res.by_kind[it.kind][1] += ok
    return res


def classify(tp, key, by_key, hidden_paths, other_paths, names, hidden_names):
    if key in by_key:
        kinds = sorted({it.kind for it in by_key[key]})
        if any(kind_fits(k, tp.kind) for k in kinds):
            return "one topic too many"
        return f"wrong kind (declared {'/'.join(kinds)})"
    if key in other_paths:
        it = other_paths[key]
        if it.kind in OPTIONAL_KINDS:
            return "optional"
        return f"a {it.kind} (no topic expected)"
    if key in hidden_paths:
        return "not public"
    short = key.rsplit(".", 1)[-1]
    owners = sorted({it.owner or "(unit)" for it in names.get(short, [])})
    if owners:
        return "wrong owner (declared in " + ", ".join(owners[:3]) + ")"
    if short in hidden_names:
        return "not public (a private or hidden item of that name)"
    return "no such item"


# ----------------------------------------------------------------------------------------------
# Reports


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1252", "replace")


def units_of_tree(src, docs):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if f.lower().endswith((".pas", ".pp")):
                full = os.path.join(root, f)
                rel = os.path.relpath(full, src)
                yield full, os.path.join(docs, rel + ".rtf")


def pct(a, b):
    return 100.0 * a / b if b else 100.0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--list", action="store_true", help="name each missing item and wrong topic")
    ap.add_argument("--constructs", action="store_true", help="figures per construct and kind")
    ap.add_argument("--items", action="store_true", help="print the items read from each unit")
    ap.add_argument("--quiet", action="store_true", help="totals only, no line per unit")
    ap.add_argument("--tree", nargs=2, action="append", metavar=("SRC", "DOCS"), default=[])
    ap.add_argument("pairs", nargs="*", metavar="UNIT DOC")
    args = ap.parse_args(argv)
    if len(args.pairs) % 2:
        ap.error("give units and documents in pairs")
    jobs = [(args.pairs[k], args.pairs[k + 1]) for k in range(0, len(args.pairs), 2)]
    for src, docs in args.tree:
        jobs.extend(units_of_tree(src, docs))

    total = UnitResult("total")
    no_doc, not_units, wrong_reasons = [], 0, Counter()
    for unit, doc in jobs:
        try:
            text = read_text(unit)
        except OSError as e:
            print(f"{unit}: error: cannot read: {e.strerror}", file=sys.stderr)
            continue
        if UnitReader(text).read().unit_name is None:
            not_units += 1
            continue
        try:
            doc_text = read_text(doc)
        except OSError:
            no_doc.append(unit)
            continue
        if args.items:
            for it in read_unit(text).items:
                flags = (" hidden" if it.hidden else "") + (" unsure" if it.unsure else "")
                print(f"{unit}:{it.line}: item: {it.kind} {it.path} ({it.vis}{flags})"
                      f" [{', '.join(sorted(it.tags))}]")
        res = audit(text, doc_text, unit)
        total.items += res.items
        total.correct += res.correct
        total.topics += res.topics
        total.optional += res.optional
        total.unsure += res.unsure
        total.redeclared += res.redeclared
        total.missing.extend((unit, it) for it in res.missing)
        total.wrong.extend((unit, tp, r) for tp, r in res.wrong)
        total.bad_ids.extend((unit, it, tp) for it, tp in res.bad_ids)
        for d_src, d_dst in ((res.by_tag, total.by_tag), (res.by_kind, total.by_kind)):
            for k, (n, c) in d_src.items():
                d_dst[k][0] += n
                d_dst[k][1] += c
        for _, r in res.wrong:
            wrong_reasons[r.split(" (")[0]] += 1
        if not args.quiet and (res.items or res.topics):
            print(f"{unit}: {res.correct} of {res.items} items correct, {len(res.missing)} missing, "
                  f"{len(res.wrong)} of {res.topics} topics wrong")
        if args.list:
            for it in res.missing:
                print(f"{unit}:{it.line}: missing: {it.kind} {it.path} ({it.vis})")
            for tp, r in res.wrong:
                print(f"{doc}:{tp.line}: wrong: \"{tp.title}\" [{tp.id}]: {r}")
            for it, tp in res.bad_ids:
                print(f"{doc}:{tp.line}: context string: \"{tp.title}\" has {tp.id}, "
                      f"expected {expected_id(it)}")

    wrong = len(total.wrong)
    print(f"audit: {len(jobs) - len(no_doc) - not_units} units, {not_units} files without a unit line, "
          f"{len(no_doc)} without a document")
    print(f"audit: correct: {total.correct} of {total.items} public API items "
          f"({pct(total.correct, total.items):.1f}%)")
    print(f"audit: wrong: {wrong} of {total.topics} topics ({pct(wrong, total.topics) if total.topics else 0:.1f}%)")
    print(f"audit: not counted: {total.optional} topics of fields, variables or redeclared "
          f"properties, {total.unsure} items "
          f"the audit cannot title (unit-level operators), {total.redeclared} redeclared "
          f"properties, {len(total.bad_ids)} correct topics with an unexpected "
          f"context string")
    if args.constructs:
        print("audit: by kind (items, correct, %):")
        for k, (n, c) in sorted(total.by_kind.items(), key=lambda kv: -kv[1][0]):
            print(f"  {k:<16} {n:>7} {c:>7} {pct(c, n):6.1f}%")
        print("audit: by construct (items, correct, %):")
        for k, (n, c) in sorted(total.by_tag.items(), key=lambda kv: -kv[1][0]):
            print(f"  {k:<24} {n:>7} {c:>7} {pct(c, n):6.1f}%")
        print("audit: wrong topics by reason:")
        for r, n in wrong_reasons.most_common():
            print(f"  {r:<40} {n:>7}")
        by_title_kind = Counter(tp.kind for _, tp, _ in total.wrong)
        print("audit: wrong topics by their title's kind:")
        for k, n in by_title_kind.most_common():
            print(f"  {k:<16} {n:>7}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
