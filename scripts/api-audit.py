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
  --require 99 0.5: exit status 1 unless 99% of the items are correct and at most 0.5% of the
  topics wrong.

A public API item (class, record, interface, object, helper, method, property, event, unit
routine, type, constant) is correct when one topic names it with its owner path, its name and
its kind, and its member list entry shows its visibility. A topic that names nothing public, or
names it with another kind or visibility, is wrong. Topics of fields, variables, of
properties that only redeclare an inherited one ("property Align;") and of operators whose
name the audit cannot tell ("**", "and") count neither way.
"""

import argparse
import os
import sys
from collections import Counter

from api_audit.matching import NEW_KINDS, UnitResult, audit
from api_audit.pascal_api import UnitReader, read_unit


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
    ap.add_argument("--require", nargs=2, type=float, metavar=("CORRECT", "WRONG"),
                    help="exit 1 unless at least CORRECT %% of the items are correct and at "
                         "most WRONG %% of the topics wrong")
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
        total.bad_ids.extend(res.bad_ids)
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
            for it, tp, why in res.bad_ids:
                print(f"{doc}:{tp.line}: context string: \"{tp.title}\" has {tp.id}, {why}")

    wrong = len(total.wrong)
    print(f"audit: {len(jobs) - len(no_doc) - not_units} units, {not_units} files without a unit line, "
          f"{len(no_doc)} without a document")
    print(f"audit: correct: {total.correct} of {total.items} public API items "
          f"({pct(total.correct, total.items):.1f}%)")
    old_n = total.items - sum(total.by_kind[k][0] for k in NEW_KINDS)
    old_c = total.correct - sum(total.by_kind[k][1] for k in NEW_KINDS)
    print(f"audit: correct without types and constants: {old_c} of {old_n} ({pct(old_c, old_n):.1f}%)")
    print(f"audit: wrong: {wrong} of {total.topics} topics ({pct(wrong, total.topics) if total.topics else 0:.1f}%)")
    print(f"audit: not counted: {total.optional} topics of fields, variables, redeclared "
          f"properties or unnamed operators, {total.unsure} operators the audit cannot name "
          f"(\"**\", \"and\"), {total.redeclared} redeclared "
          f"properties, {len(total.bad_ids)} correct topics whose context string is not the "
          f"expected one or not unique")
    if args.constructs:
        print("audit: by kind (items, correct, %):")
        for k, (n, c) in sorted(total.by_kind.items(), key=lambda kv: -kv[1][0]):
            print(f"  {k:<16} {n:>7} {c:>7} {pct(c, n):6.1f}%")
        print("audit: by construct, types and constants apart (items, correct, %):")
        for k, (n, c) in sorted(total.by_tag.items(), key=lambda kv: -kv[1][0]):
            print(f"  {k:<24} {n:>7} {c:>7} {pct(c, n):6.1f}%")
        print("audit: wrong topics by reason:")
        for r, n in wrong_reasons.most_common():
            print(f"  {r:<40} {n:>7}")
        by_title_kind = Counter(tp.kind for _, tp, _ in total.wrong)
        print("audit: wrong topics by their title's kind:")
        for k, n in by_title_kind.most_common():
            print(f"  {k:<16} {n:>7}")
    if args.require:
        need_correct, allow_wrong = args.require
        if pct(total.correct, total.items) < need_correct or \
                (total.topics and pct(wrong, total.topics) > allow_wrong):
            print(f"audit: FAILED: wanted at least {need_correct:g}% correct and at most "
                  f"{allow_wrong:g}% wrong")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
