"""Tests of scripts/api-audit.py: its reading of units, of documents, and the matching."""

import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))

from api_audit.matching import audit  # noqa: E402
from api_audit.pascal_api import read_unit  # noqa: E402


def unit(body, implementation="implementation\nprocedure Hidden;\nbegin\nend;\nend.\n"):
    return f"unit U;\ninterface\n{body}\n{implementation}"


def api(source):
    """The public items as "kind path vis" lines, in source order."""
    return [f"{it.kind} {it.path} {it.vis}" for it in read_unit(source).items if not it.hidden]


class ReaderTest(unittest.TestCase):
    # (what the case shows, interface text, the public items expected)
    CASES = [
        ("comments end where the language ends them and never hide code",
         "type\n  {$M+} // note }\n  TA = class(TObject)\n    procedure P; { a } procedure Q;\n"
         "    (* x } *) function F: Integer; // {\n  end;\n"
         "const\n  S = '{ not a comment';\n  N = 1;",
         ["class TA public", "method TA.P default", "method TA.Q default", "method TA.F default",
          "constant S public", "constant N public"]),
        ("a header in both {$IFDEF} branches stands for one class",
         "type\n{$IFDEF X}\n  TA = class(TB)\n{$ELSE}\n  TA = class(TC)\n{$ENDIF}\n"
         "  public\n    procedure P;\n  end;",
         ["class TA public", "method TA.P public"]),
        ("generic names keep their parameters and lose their constraints",
         "type\n  TBox<T: class, constructor; U> = class(TBase<T>)\n"
         "    function Find<K: IComparable<K>>(const Key: K): T;\n  end;\n"
         "function Make<T>(const A: T): TBox<T, T>;",
         ["class TBox<T,U> public", "method TBox<T,U>.Find<K> default", "function Make<T> public"]),
        ("nested types three deep; members of a private nested type are no API",
         "type\n  TA = class\n  public type\n    TB = class\n    public type\n"
         "      TC = class\n      public\n        procedure Deep;\n      end;\n"
         "      TKind = (k1, k2);\n    public\n      procedure Mid;\n    end;\n"
         "  private type\n    TP = class\n    public\n      procedure Hid;\n    end;\n"
         "  public\n    procedure Outer;\n  end;",
         ["class TA public", "class TA.TB public", "class TA.TB.TC public",
          "method TA.TB.TC.Deep public", "type TA.TB.TKind public", "method TA.TB.Mid public",
          "method TA.Outer public"]),
        ("records with a variant part, operators and a record helper",
         "type\n  TP = packed record\n    X: Integer;\n    class operator Add(const A, B: TP): TP;\n"
         "    case Kind: Byte of\n      0: (R: record A, B: Byte; end);\n      1: (V: Word);\n  end;\n"
         "  TH = record helper for TP\n    function Len: Double;\n  end;\n"
         "procedure After;",
         ["record TP public", "field TP.X public", "method TP.Add public", "record helper TH public",
          "method TH.Len public", "procedure After public"]),
        ("interfaces with a GUID; a property whose name begins with On is an event",
         "type\n  IShow = interface(IInterface)\n    ['{7D8C2C5B-9E0A-4A8F-A2F1-3E0C7F4B1D21}']\n"
         "    function Show: string;\n    property OnShow: TNotifyEvent read GetOnShow;\n"
         "    property Online: Boolean read GetOnline;\n  end;\n"
         "  IDisp = dispinterface\n    ['{00000000-0000-0000-0000-000000000001}']\n"
         "    procedure Go; dispid 1;\n  end;",
         ["interface IShow public", "method IShow.Show public", "event IShow.OnShow public",
          "event IShow.Online public", "dispinterface IDisp public", "method IDisp.Go public"]),
        ("sections: strict, any letter case, attributes, class var blocks",
         "type\n  TA = class helper for TObject\n  Strict Private\n    [Weak] FOwner: TObject;\n"
         "    procedure Hid;\n  STRICT protected\n    class var\n      FCount: Integer;\n"
         "      FMax: Integer;\n    procedure Prot;\n  private\n    FLast: Integer;\n  Public // comment\n    [Test] procedure Pub;\n"
         "    class property Count: Integer read FCount;\n  PUBLISHED\n"
         "    property Tag: Integer read FTag;\n  end;",
         ["class helper TA public", "field TA.FCount protected", "field TA.FMax protected",
          "method TA.Prot protected", "method TA.Pub public", "property TA.Count public",
          "property TA.Tag published"]),
        ("one-line, forward and class-of declarations; hints after end; procedural types",
         "type\n  TFoo = class;\n  EParse = class(Exception);\n  TFooClass = class of TFoo;\n"
         "  TEv = procedure(Sender: TObject) of object;\n"
         "  TFoo = class(TObject)\n    procedure A; overload;\n    procedure A(X: Integer); overload;\n"
         "    procedure IFoo.B = A;\n  end deprecated 'use TBar';\n  TBar = class end;\n"
         "  TFunc1<T> = reference to function: T;\n  TProc = procedure; stdcall;\n"
         "procedure Register;\nvar\n  V: Integer;",
         ["class EParse public", "type TFooClass public", "type TEv public", "class TFoo public",
          "method TFoo.A default", "method TFoo.A default", "class TBar public",
          "type TFunc1<T> public", "type TProc public", "variable V public"]),
        ("a bracket a broken {$ELSE} branch leaves open ends at the next declaration",
         "type\n  IA = interface\n  {$IFDEF X}\n    function Bind(A: Integer): HResult;\n  {$ELSE}\n"
         "    function Bind(A: Integer; O\n  {$ENDIF}\n    function Next: HResult;\n  end;\n"
         "  IB = interface\n    procedure Go;\n  end;",
         ["interface IA public", "method IA.Bind public", "method IA.Bind public",
          "method IA.Next public", "interface IB public", "method IB.Go public"]),
        ("operators take the names the language gives them",
         "type\n  TP = record\n    class operator +(const A, B: TP): TP;\n"
         "    class operator Negative(const A: TP): TP;\n  end;\n"
         "operator + (a, b: TP) r: TP;\noperator - (a: TP) r: TP;\noperator := (x: Integer) r: TP;\n"
         "operator div (a: TP; b: Integer) r: TP;\noperator ** (a, b: TP) r: TP;",
         ["record TP public", "method TP.Add public", "method TP.Negative public", "operator Add public",
          "operator Negative public", "operator Implicit public", "operator IntDivide public",
          "operator ** public"]),
        ("inline records in fields, and a last field without its semicolon",
         "type\n  TR = record\n    A: Integer;\n    B: string\n  end;\n  TA = class\n  private\n"
         "    FRefs: array of record\n      Index: Integer;\n      P: procedure of object;\n    end;\n"
         "  public\n    procedure Go;\n  end;",
         ["record TR public", "field TR.A public", "field TR.B public", "class TA public",
          "method TA.Go public"]),
        ("a variant part whose {$IFDEF} branches each close a bracket; Objective-C types",
         "type\n  TM = record\n    case Integer of\n      0: (\n{$IFDEF A}\n        K: Word);\n"
         "{$ELSE}\n        U: Word;\n        K: Word);\n{$ENDIF}\n      1: (X: Byte);\n  end;\n"
         "  NSA = objcclass external;\n  NSP = objcprotocol external name 'NSP';\n"
         "  NSB = objcclass external (NSObject, NSP)\n    procedure draw; message 'draw';\n  end;\n"
         "  NSQ = objcprotocol external name 'NSQ'\n    function count: Integer; message 'count';\n  end;\n"
         "procedure After;",
         ["record TM public", "class NSB public", "method NSB.draw default", "interface NSQ public",
          "method NSQ.count public", "procedure After public"]),
    ]

    def test_constructs(self):
        for what, body, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(api(unit(body)), expected)

    def test_an_operator_the_audit_cannot_name_is_left_out(self):
        items = read_unit(unit("operator ** (a, b: Real) r: Real;\noperator and (a, b: TS) r: TS;")).items
        self.assertEqual([it.unsure for it in items], [True, True])

    def test_overloads_are_tagged(self):
        items = read_unit(unit("function F: Integer; overload;\nfunction F(A: Byte): Integer; overload;"
                               "\nfunction G: Integer;")).items
        self.assertEqual([("overload" in it.tags) for it in items], [True, True, False])

    def test_a_file_without_a_unit_line_has_no_items(self):
        reader = read_unit("program P;\nprocedure X;\nbegin\nend;\nbegin\nend.\n")
        self.assertIsNone(reader.unit_name)
        self.assertEqual(reader.items, [])

    def test_broken_text_ends_without_an_error(self):
        # An unclosed comment, an unclosed class and stray brackets: read what can be read.
        reader = read_unit(unit("type\n  TA = class\n    procedure P(;\n  ]) (\n  { open", ""))
        self.assertEqual([it.path for it in reader.items][:2], ["TA", "TA.P"])


def topic(tid, title):
    return f"\\page\r\n#{{\\footnote {tid}}}${{\\footnote {title}}}K{{\\footnote x}}\r\n\\par\r\n"


def member_list(owner, kind, entries):
    marks = {"published": "{\\{bmc Published.bmp\\}}", "protected": "{\\{bmc Protected.bmp\\}}",
             "public": "  "}
    out = topic(f"{owner}__{kind}", f"{owner} {kind}")
    out += "".join(f"\\pard {marks[vis]}{{\\{{bmc ReadOnly.bmp\\}}}} {{\\uldb {name}}}{{\\v {owner}_{name}}}\\par\r\n"
                   for name, vis in entries)
    return out


SOURCE = unit("type\n  TA = class\n  private\n    FX: Integer;\n    procedure Hid;\n  protected\n"
              "    procedure Prot;\n  public\n    Count: Integer;\n    procedure Pub;\n    procedure Pub2;\n"
              "  published\n    property Size: Integer read FX;\n  end;\n"
              "  TR = record\n    function Len: Double;\n  end;\n"
              "function F: Integer;\nconst\n  C = 1;")


class MatchingTest(unittest.TestCase):
    def run_audit(self, topics):
        return audit(SOURCE, "{\\rtf1\r\n" + "".join(topics) + "}")

    def test_a_sound_document_is_all_correct(self):
        res = self.run_audit([
            topic("TA", "TA class"), topic("TA_Prot", "TA.Prot method"),
            topic("TA_Pub", "TA.Pub method"), topic("TA_Pub2", "TA.Pub2 method"),
            topic("TA_Size", "TA.Size property"), topic("TR", "TR record"),
            topic("TR_Len", "TR.Len method"), topic("F", "F function"), topic("C", "C constant"),
            topic("TA_Count", "TA.Count field"), topic("TA_Pub_example", "TA.Pub example"),
            member_list("TA", "Methods", [("Prot", "protected"), ("Pub", "public"), ("Pub2", "public")]),
            member_list("TA", "Properties", [("Size", "published")]),
            member_list("TR", "Methods", [("Len", "public")])])
        self.assertEqual((res.items, res.correct, res.missing, res.wrong), (9, 9, [], []))
        self.assertEqual(res.topics, 10)  # the example and the lists are no API topics
        self.assertEqual(res.optional, 1)  # the public field's topic counts neither way

    def test_each_fault_is_named(self):
        res = self.run_audit([
            topic("TA", "TA class"),
            topic("Len", "Len function"),  # a record method filed as a unit routine
            topic("TA_Prot", "TA.Prot method"),  # shown as public
            topic("TA_Hid", "TA.Hid method"),  # private
            topic("TA_FX", "TA.FX field"),  # a private field
            topic("TA_Pub", "TA.Pub method"),  # in no member list
            topic("TA_Size", "TA.Size event"),  # wrong kind
            topic("F", "F function"), topic("F_2", "F function"),  # one too many
            topic("TBox_T_", "TBox<T> class"),  # nothing of that name
            member_list("TA", "Methods", [("Prot", "public"), ("Hid", "public")])])
        reasons = [r.split(" (")[0] for _, r in res.wrong]
        self.assertEqual(reasons, ["wrong owner", "shown public, declared protected", "not public",
                                   "not public", "not in its member list", "wrong kind", "one topic too many",
                                   "no such item"])
        self.assertEqual(res.correct, 2)  # TA and F
        self.assertEqual(sorted(it.path for it in res.missing),
                         ["C", "TA.Prot", "TA.Pub", "TA.Pub2", "TA.Size", "TR", "TR.Len"])

    def test_a_member_filed_at_unit_level_is_a_wrong_owner_even_beside_a_namesake(self):
        source = unit("type\n  Affine = Integer;\n  TA = class\n    procedure affine;\n  end;")
        res = audit(source, "{\\rtf1\r\n" + topic("affine", "affine procedure") + "}")
        self.assertEqual([r for _, r in res.wrong], ["wrong owner (declared in TA)"])

    def test_titles_are_read_as_the_generator_spells_them(self):
        source = unit("type\n  TPair<TKey, TValue> = packed record\n    function Swap: Integer;\n  end;\n"
                      "  TA = class(TInterfacedObject, IA)\n    procedure IA.Run = Go;\n"
                      "    procedure Go;\n  end;\n"
                      "Function PadLeft: string;")
        doc = "{\\rtf1\r\n" + "".join([
            topic("TPair_TKey__TValue_", "TPair<TKey, TValue> packed record"),
            topic("TPair_TKey__TValue__Swap", "TPair<TKey, TValue>.Swap method"),
            member_list("TPair<TKey, TValue>", "Methods", [("Swap", "public")]),
            topic("TA", "TA class"), topic("TA_Go", "TA.Go method"),
            topic("TA_IA.Run", "TA.IA.Run method"),
            member_list("TA", "Methods", [("Go", "public")]),
            topic("PadLeft", "PadLeft Function")]) + "}"
        res = audit(source, doc)
        self.assertEqual((res.items, res.correct, res.bad_ids), (5, 5, []))
        self.assertEqual([r.split(" (")[0] for _, r in res.wrong], ["a method resolution clause"])

    def test_the_topic_of_an_operator_the_audit_cannot_name_counts_neither_way(self):
        source = unit("operator ** (a, b: Real) r: Real;\noperator + (a, b: TS) r: TS;")
        doc = "{\\rtf1\r\n" + topic("Power", "Power operator") + topic("Add", "Add operator") + \
            topic("Add_2", "Add operator") + "}"
        res = audit(source, doc)
        self.assertEqual((res.items, res.correct, res.optional), (1, 1, 1))
        self.assertEqual([r for _, r in res.wrong], ["one topic too many"])

    def test_overloads_in_two_sections_share_their_list_line(self):
        source = unit("type\n  TA = class\n  protected\n    function Path: string; overload;\n"
                      "  public\n    function Path(Rel: Boolean): string; overload;\n  end;")
        doc = "{\\rtf1\r\n" + topic("TA", "TA class") + topic("TA_Path", "TA.Path method") + \
            topic("TA_Path_2", "TA.Path method") + member_list("TA", "Methods", [("Path", "public")]) + "}"
        res = audit(source, doc)
        self.assertEqual((res.items, res.correct, res.wrong), (3, 3, []))

    def test_context_strings_that_do_not_fit_or_repeat_are_reported(self):
        source = unit("function F: Integer; overload;\nfunction F(A: Byte): Integer; overload;\n"
                      "const\n  C = 1;\n  D = 2;")
        doc = "{\\rtf1\r\n" + topic("F", "F function") + topic("f", "F function") + \
            topic("Konst", "C constant") + topic("D_7", "D constant") + "}"
        res = audit(source, doc)
        self.assertEqual(res.correct, 4)
        self.assertEqual([(tp.id, why.split(" ")[0]) for _, tp, why in res.bad_ids],
                         [("f", "also"), ("Konst", "expected")])


class CommandTest(unittest.TestCase):
    def test_a_tree_of_units_and_documents(self):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "src", "sub"))
            os.makedirs(os.path.join(d, "docs", "sub"))
            with open(os.path.join(d, "src", "sub", "u.pas"), "w") as f:
                f.write(SOURCE)
            with open(os.path.join(d, "src", "prog.pas"), "w") as f:
                f.write("program P;\nbegin\nend.\n")
            with open(os.path.join(d, "src", "v.pas"), "w") as f:
                f.write(unit("procedure Q;"))
            with open(os.path.join(d, "docs", "sub", "u.pas.rtf"), "w") as f:
                f.write("{\\rtf1\r\n" + topic("F", "F function") + topic("G", "G function") + "}")
            import importlib.util
            spec = importlib.util.spec_from_file_location(
                "api_audit_cli", os.path.join(os.path.dirname(__file__), "..", "..", "scripts",
                                              "api-audit.py"))
            cli = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(cli)
            out = io.StringIO()
            tree = ["--tree", os.path.join(d, "src"), os.path.join(d, "docs")]
            with redirect_stdout(out):
                status = cli.main(["--list", "--quiet"] + tree)
                self.assertEqual(cli.main(["--quiet", "--require", "11", "50"] + tree), 0)
                self.assertEqual(cli.main(["--quiet", "--require", "12", "50"] + tree), 1)
                self.assertEqual(cli.main(["--quiet", "--require", "11", "49"] + tree), 1)
            self.assertEqual(status, 0)
        text = out.getvalue()
        self.assertIn("audit: 1 units, 1 files without a unit line, 1 without a document", text)
        self.assertIn("audit: correct: 1 of 9 public API items (11.1%)", text)
        self.assertIn("audit: wrong: 1 of 2 topics (50.0%)", text)
        self.assertIn('wrong: "G function" [G]: no such item', text)
        self.assertIn("missing: method TA.Pub (public)", text)


if __name__ == "__main__":
    unittest.main()
