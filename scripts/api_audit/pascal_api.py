"""The public API items that a unit's interface section declares, read from its tokens."""

from collections import Counter
from dataclasses import dataclass, field

from .names import norm
from .tokens import tokenize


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
# The names the language gives to operators, by symbol or word and by number of operands.
BINARY_OPERATORS = {"+": "Add", "-": "Subtract", "*": "Multiply", "/": "Divide", "=": "Equal",
                    "<>": "NotEqual", "<": "LessThan", "<=": "LessThanOrEqual",
                    ">": "GreaterThan", ">=": "GreaterThanOrEqual", "div": "IntDivide",
                    "mod": "Modulus", "shl": "LeftShift", "shr": "RightShift", "in": "In"}
UNARY_OPERATORS = {"+": "Positive", "-": "Negative", ":=": "Implicit", "inc": "Inc", "dec": "Dec"}
WORD_OPERATORS = {"div", "mod", "shl", "shr", "in", "and", "or", "xor", "not", "inc", "dec"}


def operator_name(symbol, operands):
    """"+" with two operands is Add, with one Positive; None where the audit cannot tell."""
    symbol = symbol.lower()
    table = UNARY_OPERATORS if operands == 1 else BINARY_OPERATORS if operands == 2 else {}
    return table.get(symbol)


# Words that start a declaration and never stand inside brackets (no parameter list, constant
# or attribute holds them).
DECLARATION_STARTS = {"procedure", "function", "constructor", "destructor", "operator",
                      "property", "end", "private", "protected", "public", "published", "strict",
                      "class", "type", "implementation", "resourcestring", "threadvar"}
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
            elif t.kind == "id" and depth > 0 and t.low in DECLARATION_STARTS:
                return  # a bracket left open: the next declaration starts here
            elif t.kind == "id" and depth == 0:
                if t.low in stop_words:
                    return
                if t.low == "record" or (t.low == "object" and not self.after_of()):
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
            if t.kind == "id" and (t.low == "record" or (t.low == "object" and not self.after_of())):
                depth += 1
            elif t.kind == "id" and t.low == "end":
                if depth == 0:
                    self.i += 1
                    return
                depth -= 1
            self.i += 1

    def skip_balanced(self, open_ch, close_ch):
        """Passes a bracketed text. Returns False, before the word, when a declaration starts
        inside it: the bracket was left open (a broken line in an {$IFDEF} branch, say)."""
        depth = 0
        while not self.at_end():
            t = self.next()
            if t.kind == "sym" and t.text == open_ch:
                depth += 1
            elif t.kind == "sym" and t.text == close_ch:
                depth -= 1
                if depth <= 0:
                    return True
            elif t.kind == "id" and depth > 0 and t.low in DECLARATION_STARTS:
                self.i -= 1
                return False
        return True

    def count_parameters(self):
        """At "(": how many parameters the list declares ("a, b: T; c: U" has 3)."""
        j, depth, count, names = self.i, 0, 0, 0
        while j < len(self.toks):
            t = self.toks[j]
            j += 1
            if t.kind == "sym" and t.text in "([":
                depth += 1
            elif t.kind == "sym" and t.text in ")]":
                depth -= 1
                if depth == 0:
                    break
            elif depth == 1 and t.kind == "id" and names >= 0 and \
                    t.low not in ("const", "var", "out", "constref"):
                names += 1
            elif depth == 1 and t.kind == "sym" and t.text == ":":
                count, names = count + names, -1
            elif depth == 1 and t.kind == "sym" and t.text == ";":
                names = 0
        return count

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
                # "unit A.B.C" followed by ";" or a hint ("unit Foo platform;").
                parts = [self.next().text] if self.peek() is not None else []
                while self.plow() == "." and self.peek(1) is not None:
                    parts += [self.next().text, self.next().text]
                self.unit_name = "".join(parts)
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
        # The last field of a body needs no ";" before the body's "end".
        self.skip_to_semicolon(stop_words=("end",) if owner else ())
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
        if word == "operator" and (name_tok.kind != "id" or name.lower() in WORD_OPERATORS):
            # An operator written as its symbol ("+", ":=", ">=") or as a word ("div") takes the
            # name the language gives it; one whose name depends on more than the symbol
            # ("and": logical or bitwise) or that has none ("**") is left out.
            while self.peek() is not None and self.peek().kind == "sym" and self.peek().text not in "(;":
                name += self.next().text
            arity = self.count_parameters() if self.plow() == "(" else 0
            named = operator_name(name, arity)
            unsure = named is None
            name = named or name
        # A method resolution clause "procedure IFoo.Bar = Baz;" maps, it declares nothing.
        qualified = False
        while self.plow() == "." and self.peek(1) is not None and self.peek(1).kind == "id":
            name += "." + self.peek(1).text
            self.i += 2
            qualified = True
        if self.plow() == "<":
            name += self.read_generic_params()
        if self.plow() == "=" or qualified:
            # Kept as a hidden item, so that a topic made for it is named for what it is.
            self.add(owner, name, "resolution", vis, line, tags, hidden=True)
            self.skip_to_semicolon()
            return
        closed = self.skip_balanced("(", ")") if self.plow() == "(" else True
        if closed:
            self.skip_to_semicolon()
        directives = METHOD_DIRECTIVES if in_class else ROUTINE_DIRECTIVES
        overload = False
        while closed and (self.plow() in directives or self.plow() == "["):
            if self.plow() == "overload":
                overload = True
            if self.plow() == "[":
                self.skip_balanced("[", "]")
                if self.plow() == ";":
                    self.i += 1
                continue
            self.skip_to_semicolon()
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
                self.i += 2
                self.add(owner, name, "forward", vis, line, tags, hidden=True)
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
            kind = "interface" if word == "objcprotocol" else "class"  # a protocol is one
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
                self.add(owner, name, "forward", vis, line, tags, hidden=True)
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
        if self.plow() == ";" and (kind == "class" or "foreign class" in tags):
            self.i += 1
            self.add(owner, name, "forward", vis, line, tags, hidden=True)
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
                depth = max(0, depth - 1)  # both {$IFDEF} branches may close one bracket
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
