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
import re

SHARED = "/work/shared"
DEFAULT_SETS = f"docs={SHARED}/realdev/docs,icdar={SHARED}/realdev/icdar-eu,corpus={SHARED}/corpus"
CHANGED_CONFIDENCE = 0.3  # TextChanges::flaggedConfidence

spec = importlib.util.spec_from_file_location("score", os.path.join(SHARED, "generators", "score.py"))
score = importlib.util.module_from_spec(spec)
spec.loader.exec_module(score)

NUMBER = re.compile(r"^[-+\u2212(]?[$€£¥₫]?\s?\d[\d.,\u00a0 '’]*%?\)?$")


def digits(s):
    return re.sub(r"\D", "", s)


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
        at = {(c["row"], c["col"]): c for c in cells}
        truth = {(c["row"] + dr, c["col"] + dc): score.norm(c["text"]) for c in gt["cells"]}
        for c in cells:
            if abs((c.get("confidence") or 1) - CHANGED_CONFIDENCE) < 1e-9 and \
                    truth.get((c["row"], c["col"])) == score.norm(c.get("text") or ""):
                out["changed_right"] += 1
                if show == "flags":
                    print(f"  {name} r{c['row']}c{c['col']}: right but flagged: {c.get('text')!r}")
        for c in gt["cells"]:
            want = score.norm(c["text"])
            if not NUMBER.match(want):
                continue
            p = at.get((c["row"] + dr, c["col"] + dc))
            if p is None:
                continue
            got = score.norm(p.get("text") or "")
            if got == want or not NUMBER.match(got) or digits(got) != digits(want) or not digits(want):
                continue
            if p.get("flags"):
                out["flagged_wrong"] += 1
            else:
                out["silent"] += 1
                if show is True:
                    print(f"  {name} r{c['row']}c{c['col']}: {want!r} read {got!r} conf {p.get('confidence')}")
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
