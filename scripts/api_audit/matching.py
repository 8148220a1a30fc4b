"""Matches the topics of a document against the API items of its unit."""

import re
from collections import defaultdict
from dataclasses import dataclass, field

from .help_doc import read_document
from .names import norm
from .pascal_api import MEMBER_KINDS, OPTIONAL_KINDS, ROUTINE_WORDS, read_unit


# The kinds that no topic had before types and constants got topics of their own.
NEW_KINDS = ("type", "constant")


def expected_id(it, tp):
    """The context string the topic's title stands for, spelled as the title spells it: the
    path sanitized, a member's owner joined to its name by "_"."""
    raw = tp.path
    if it.kind in MEMBER_KINDS:
        owner, name = split_owner(tp.path)
        raw = f"{owner}_{name}"
    return re.sub(r"[^A-Za-z0-9_.]", "_", raw)


def split_owner(path):
    """"TBox<T>.TInner.Find<K>" -> ("TBox<T>.TInner", "Find<K>"): the last "." outside <>."""
    depth = 0
    for i in range(len(path) - 1, -1, -1):
        c = path[i]
        if c == ">":
            depth += 1
        elif c == "<":
            depth -= 1
        elif c == "." and depth == 0:
            return path[:i], path[i + 1:]
    return "", path


def id_fits(it, tp):
    exp = expected_id(it, tp).lower()
    t = tp.id.lower()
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
    bad_ids: list = field(default_factory=list)  # (Item, Topic, why) of correct topics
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
    resolutions = {norm(it.path) for it in reader.items if it.kind == "resolution"}
    forwards = {norm(it.path) for it in reader.items if it.kind == "forward"}
    other_paths = {norm(it.path): it for it in reader.items if not it.hidden}
    hidden_names = {norm(it.name) for it in reader.items if it.hidden}
    names = defaultdict(list)
    for it in reader.items:
        if not it.hidden:
            names[norm(it.name)].append(it)

    unnamed_operators = defaultdict(int)
    for it in reader.items:
        if it.unsure and not it.hidden:
            unnamed_operators[norm(it.owner)] += 1
    first_use = {}
    for tp in topics:
        first_use.setdefault(tp.id.lower(), tp.line)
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
                owner = norm(split_owner(tp.path)[0])
                if tp.kind in ("operator", "method") and unnamed_operators[owner] > 0 \
                        and key not in by_key:
                    # One of the operators the audit cannot name ("**"): neither way.
                    unnamed_operators[owner] -= 1
                    res.optional += 1
                    continue
                res.wrong.append((tp, classify(tp, key, by_key, hidden_paths, other_paths, names,
                                                  hidden_names, resolutions, forwards)))
                continue
            items.remove(match)
            if match.kind in MEMBER_KINDS and match.owner:
                shown = scopes.get((norm(match.owner), match.kind, norm(match.name)))
                if shown is None:
                    res.wrong.append((tp, "not in its member list"))
                    continue
                # Overloads in two sections share one list line, with one mark: either fits.
                if not any(vis_fits(it, shown) for it in by_key[key] if it.kind == match.kind):
                    res.wrong.append((tp, f"shown {shown}, declared {match.vis}"))
                    continue
            good.add(id(match))
            if not id_fits(match, tp):
                res.bad_ids.append((match, tp, f"expected {expected_id(match, tp)}"))
            elif first_use[tp.id.lower()] != tp.line:
                res.bad_ids.append((match, tp, f"also the context string of line {first_use[tp.id.lower()]}"))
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
        # The constructs are counted over the kinds that had topics before types and constants
        # got theirs, so that a row tells how the construct itself is read.
        tags = {"(all)"} | (it.tags if it.kind not in NEW_KINDS else {"(types and constants)"})
        for tag in tags:
            res.by_tag[tag][0] += 1
            res.by_tag[tag][1] += ok
        res.by_kind[it.kind][0] += 1
        res.by_kind[it.kind][1] += ok
    return res


def classify(tp, key, by_key, hidden_paths, other_paths, names, hidden_names, resolutions,
             forwards):
    short = key.rsplit(".", 1)[-1]
    # A member filed as a unit routine (or under another class) whose name happens to be the
    # name of some other item too: the owner is what is wrong.
    elsewhere = sorted({it.owner or "(unit)" for it in names.get(short, [])
                        if norm(it.path) != key and (it.kind == tp.kind or (
                            tp.kind in ROUTINE_WORDS + ("constructor", "destructor")
                            and it.kind == "method"))})
    if key in by_key:
        kinds = sorted({it.kind for it in by_key[key]})
        if any(kind_fits(k, tp.kind) for k in kinds):
            return "one topic too many"
        if elsewhere:
            return "wrong owner (declared in " + ", ".join(elsewhere[:3]) + ")"
        return f"wrong kind (declared {'/'.join(kinds)})"
    if key in other_paths:
        it = other_paths[key]
        if it.kind in OPTIONAL_KINDS or it.unsure:
            return "optional"
        return f"a {it.kind} (no topic expected)"
    if key in resolutions:
        return "a method resolution clause (it declares no method)"
    if key in forwards:
        return "a forward declaration (no type of its own)"
    if key in hidden_paths:
        return "not public"
    owners = sorted({it.owner or "(unit)" for it in names.get(short, [])})
    if owners:
        return "wrong owner (declared in " + ", ".join(owners[:3]) + ")"
    if short in hidden_names:
        return "not public (a private or hidden item of that name)"
    return "no such item"
