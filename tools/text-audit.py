#!/usr/bin/env python3
"""Counts, per set, what the text of the predictions does that a reader cannot see: cells
whose text a pass changed (flagged at the changed-text confidence), cells the trust analysis
flags, and numbers read wrong without a flag (digits as in the truth, separators, sign or
decimal mark not, and the cell unflagged).

usage: text-audit.py --pred DIR [--sets NAME=DIR,...] [--cases]

DIR holds one folder per set with NAME.pred.json per case (eval-sets.py --out, run with
`-- --trust` so that the cells carry the trust analysis's flags).
"""
import argparse
import importlib.util
import json
import os

SHARED = "/work/shared"
DEFAULT_SETS = f"docs={SHARED}/realdev/docs,icdar={SHARED}/realdev/icdar-eu,corpus={SHARED}/corpus"
CHANGED_CONFIDENCE = 0.3  # TextChanges::flaggedConfidence

spec = importlib.util.spec_from_file_location("score", os.path.join(SHARED, "generators", "score.py"))
score = importlib.util.module_from_spec(spec)
spec.loader.exec_module(score)
# The numbers read wrong are found as silent-numbers.py finds them.
spec = importlib.util.spec_from_file_location("silent_numbers", os.path.join(os.path.dirname(__file__), "silent-numbers.py"))
silent_numbers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(silent_numbers)
THRESHOLD = 0.8  # the trust analysis's flag threshold


def audit(folder, pred_dir, show):
    out = {"cases": 0, "changed": 0, "changed_right": 0, "trust": 0, "cells": 0, "silent": 0, "flagged_wrong": 0}
    for name in sorted(f[:-5] for f in os.listdir(folder) if f.startswith("case_") and f.endswith(".json")):
        path = os.path.join(pred_dir, name + ".pred.json")
        if not os.path.exists(path):
            continue
        out["cases"] += 1
        gt = score.load_gt(os.path.join(folder, name + ".json"))
        with open(path, encoding="utf-8") as f:
            d = json.load(f)
        tables = d.get("tables") or []
        if not tables:
            continue
        t = tables[d.get("selected_table") or 0]
        cells = t.get("cells") or []
        out["cells"] += len(cells)
        out["changed"] += sum(1 for c in cells if abs((c.get("confidence") or 1) - CHANGED_CONFIDENCE) < 1e-9)
        out["trust"] += sum(1 for c in cells if c.get("flags"))
        pred, _ = score.load_pred(path)
        _, _, offset = score.cell_accuracy(gt, pred)
        if offset is None:
            continue
        dr, dc = offset
        truth = {(c["row"] + dr, c["col"] + dc): score.norm(c["text"]) for c in gt["cells"]}
        for c in cells:
            if abs((c.get("confidence") or 1) - CHANGED_CONFIDENCE) < 1e-9 and \
                    truth.get((c["row"], c["col"])) == score.norm(c.get("text") or ""):
                out["changed_right"] += 1
                if show == "flags":
                    print(f"  {name} r{c['row']}c{c['col']}: right but flagged: {c.get('text')!r}")
    # Numbers whose digits are right and whose separators, sign or decimal mark are not.
    for n in silent_numbers.audit(folder, pred_dir, THRESHOLD):
        if n["kind"] != "marks":
            continue
        if n["flagged"]:
            out["flagged_wrong"] += 1
        else:
            out["silent"] += 1
            if show is True:
                print(f"  {n['case']} r{n['row']}c{n['col']}: {n['want']!r} read {n['got']!r} conf {n['confidence']}")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pred", required=True)
    ap.add_argument("--sets", default=DEFAULT_SETS)
    ap.add_argument("--cases", action="store_true", help="print every silently wrong number")
    ap.add_argument("--flags", action="store_true", help="print every right cell flagged as changed")
    a = ap.parse_args()
    for spec_ in a.sets.split(","):
        name, folder = spec_.split("=", 1)
        pred_dir = os.path.join(a.pred, name)
        if not os.path.isdir(pred_dir):
            continue
        if a.cases:
            print(name)
        r = audit(folder, pred_dir, "flags" if a.flags else a.cases)
        print(f"{name:<8} cells {r['cells']}, changed-text flags {r['changed']} ({r['changed_right']} on right text), trust flags {r['trust']}, "
              f"numbers wrong in marks only: {r['silent']} silent, {r['flagged_wrong']} flagged")


if __name__ == "__main__":
    main()
