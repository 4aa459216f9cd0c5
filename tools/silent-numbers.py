#!/usr/bin/env python3
"""Lists the numbers read as another number with no flag on their cell: the true text is a
number, the read text is a different number, and a reader sees nothing to doubt.

usage: silent-numbers.py --pred DIR [--sets NAME=DIR,...] [--cases] [--threshold T]

DIR holds one folder per set with NAME.pred.json per case (eval-sets.py --out). A cell is
flagged when it carries trust flags (the driver run with `--trust`) or, without them, when
its confidence is below the trust analysis's threshold (0.8 by default): the two agree, since
the analysis flags every cell under the threshold.

Kinds: "marks" (same digits, a separator, sign or decimal mark lost, invented or changed),
"blank" (only a blank differs: "1 000" read "1000", "28%" read "28 %"), "digits" (another
digit string).
"""
import argparse
import importlib.util
import json
import os
import re

SHARED = "/work/shared"
DEFAULT_SETS = (f"docs={SHARED}/realdev/docs,icdar={SHARED}/realdev/icdar-eu,corpus={SHARED}/corpus,"
                "apps=/work/apps,small=/work/smallset")

spec = importlib.util.spec_from_file_location("score", os.path.join(SHARED, "generators", "score.py"))
score = importlib.util.module_from_spec(spec)
spec.loader.exec_module(score)

# A number as a table prints it: a sign or bracket, a currency, digits with group and decimal
# marks (blanks, thin and no-break spaces, apostrophes), a closing percent or bracket.
NUMBER = re.compile(r"^[-+\u2212\u2013±(]?\s?[$€£¥₫]?\s?\d[\d.,\u00a0\u2009\u202f '’]*\s?%?\)?$")
BLANKS = re.compile(r"[\s\u00a0\u2009\u202f]")


def digits(s):
    return re.sub(r"\D", "", s)


def kind_of(want, got):
    if BLANKS.sub("", want) == BLANKS.sub("", got):
        return "blank"
    if digits(want) == digits(got):
        return "marks"
    return "digits"


def flagged(cell, threshold):
    if cell.get("flags"):
        return True
    conf = cell.get("confidence")
    return conf is not None and conf < threshold


def audit(folder, pred_dir, threshold):
    found = []
    for name in sorted(f[:-5] for f in os.listdir(folder) if f.startswith("case_") and f.endswith(".json")):
        path = os.path.join(pred_dir, name + ".pred.json")
        if not os.path.exists(path):
            continue
        gt = score.load_gt(os.path.join(folder, name + ".json"))
        with open(path, encoding="utf-8") as f:
            d = json.load(f)
        tables = d.get("tables") or []
        if not tables or gt is None:
            continue
        cells = tables[d.get("selected_table") or 0].get("cells") or []
        pred, _ = score.load_pred(path)
        _, _, offset = score.cell_accuracy(gt, pred)
        if offset is None:
            continue
        dr, dc = offset
        at = {(c["row"], c["col"]): c for c in cells}
        for c in gt["cells"]:
            want = score.norm(c["text"])
            if not NUMBER.match(want):
                continue
            p = at.get((c["row"] + dr, c["col"] + dc))
            if p is None:
                continue
            got = score.norm(p.get("text") or "")
            if got == want or not NUMBER.match(got):
                continue
            found.append({"case": name, "row": p["row"], "col": p["col"], "want": want, "got": got,
                          "kind": kind_of(want, got), "flagged": flagged(p, threshold),
                          "confidence": p.get("confidence")})
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pred", required=True)
    ap.add_argument("--sets", default=DEFAULT_SETS)
    ap.add_argument("--threshold", type=float, default=0.8)
    ap.add_argument("--cases", action="store_true", help="print every silently wrong number")
    ap.add_argument("--all", action="store_true", help="with --cases, print the flagged ones too")
    a = ap.parse_args()
    for spec_ in a.sets.split(","):
        name, folder = spec_.split("=", 1)
        pred_dir = os.path.join(a.pred, name)
        if not os.path.isdir(pred_dir):
            continue
        found = audit(folder, pred_dir, a.threshold)
        silent = [f for f in found if not f["flagged"]]
        by_kind = {k: sum(1 for f in silent if f["kind"] == k) for k in ("marks", "blank", "digits")}
        print(f"{name:<7} numbers read as another number: {len(found)}, flagged {len(found) - len(silent)}, "
              f"silent {len(silent)} (marks {by_kind['marks']}, blank {by_kind['blank']}, digits {by_kind['digits']})")
        if a.cases:
            for f in found if a.all else silent:
                mark = "flagged" if f["flagged"] else "SILENT "
                print(f"  {mark} {f['kind']:<6} {f['case']} r{f['row']}c{f['col']}: {f['want']!r} read {f['got']!r}"
                      f" conf {f['confidence']}")


if __name__ == "__main__":
    main()
