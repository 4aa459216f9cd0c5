#!/usr/bin/env python3
"""Runs the extraction driver over the development sets and prints, per set and per kind
(the case's style), tables found, shapes right, cells exactly right and TEDS, as the
shared scorer counts them.

usage: eval-sets.py [--sets NAME=DIR,...] [--jobs N] [--out DIR] [--ocr-cache DIR]
                    [--save FILE] [--compare FILE] [--cases] [-- DRIVER ARGS...]

--out keeps the predictions (NAME.pred.json per case, one folder per set); --ocr-cache
runs the document engine on cached OCR lines (one reading per image, kept in DIR), so that
changes to the grid building are measured in seconds; --save writes the per-case results,
--compare prints each figure against such a file and the cases that gained or lost cells.
"""
import argparse
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DRIVER = os.path.join(HERE, "..", "build", "tools", "vozudozev-extract")
SHARED = os.path.normpath(os.path.join(HERE, "..", "..", "..", "shared"))
if not os.path.isdir(SHARED):
    SHARED = "/work/shared"
DEFAULT_SETS = f"docs={SHARED}/realdev/docs,icdar={SHARED}/realdev/icdar-eu,corpus={SHARED}/corpus"
DEFAULT_SCORER = os.path.join(SHARED, "generators", "score.py")


def load_scorer(path):
    spec = importlib.util.spec_from_file_location("score", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def cases_of(folder):
    return sorted(f[:-5] for f in os.listdir(folder)
                  if f.startswith("case_") and f.endswith(".json") and not f.endswith(".pred.json"))


def run_one(job):
    driver, args, png, pred, ocr = job
    extra = list(args)
    if ocr:
        extra = ["--engine", "document", "--ocr-lines", ocr] + extra
    p = subprocess.run([driver, *extra, "-o", pred, png], capture_output=True, text=True)
    if p.returncode != 0 and not os.path.exists(pred):
        with open(pred, "w", encoding="utf-8") as f:
            json.dump({"tables": [], "error": p.stderr.strip()[-400:]}, f)
    return p.returncode


def score_one(job):
    scorer_path, folder, name, pred = job
    sc = load_scorer(scorer_path)
    gt = sc.load_gt(os.path.join(folder, name + ".json"))
    r = sc.score_case(name, gt, pred)
    return {"case": name, "style": r["style"], "found": bool(r["found"]), "shape": bool(r["shape"]),
            "cells": r["cells"], "matched": r["cells_matched"], "total": r["cells_total"],
            "teds": r["teds"], "teds_s": r["teds_s"], "pred_shape": r["pred_shape"], "gt_shape": r["gt_shape"]}


def aggregate(rs):
    n = len(rs)
    if n == 0:
        return None
    return {"n": n, "found": sum(r["found"] for r in rs), "shape": sum(r["shape"] for r in rs),
            "cells": 100 * sum(r["cells"] for r in rs) / n,
            "pooled": 100 * sum(r["matched"] for r in rs) / max(1, sum(r["total"] for r in rs)),
            "teds": sum(r["teds"] for r in rs) / n}


def line_of(label, a, b=None):
    def fmt(x):
        return (f"found {x['found']}/{x['n']}, shapes {x['shape']}/{x['n']}, cells {x['cells']:.1f}% "
                f"(pooled {x['pooled']:.1f}%), TEDS {x['teds']:.3f}")
    if b is None:
        return f"{label:<24} {fmt(a)}"
    return (f"{label:<24} shapes {b['shape']}->{a['shape']}/{a['n']}, cells {b['cells']:.1f}->{a['cells']:.1f}% "
            f"(pooled {b['pooled']:.1f}->{a['pooled']:.1f}%), TEDS {b['teds']:.3f}->{a['teds']:.3f}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--driver", default=DEFAULT_DRIVER)
    ap.add_argument("--scorer", default=DEFAULT_SCORER)
    ap.add_argument("--sets", default=DEFAULT_SETS, help="NAME=DIR,... (default: docs, icdar, corpus)")
    ap.add_argument("--only", help="comma-separated set names to run")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--out", help="keep the predictions here")
    ap.add_argument("--ocr-cache", help="document engine over cached OCR lines kept in this folder")
    ap.add_argument("--save", help="write the per-case results as JSON")
    ap.add_argument("--compare", help="a --save file to compare with")
    ap.add_argument("--cases", action="store_true", help="print every case")
    ap.add_argument("driver_args", nargs="*")
    a = ap.parse_args()

    sets = [tuple(s.split("=", 1)) for s in a.sets.split(",")]
    if a.only:
        keep = set(a.only.split(","))
        sets = [s for s in sets if s[0] in keep]
    out = a.out or tempfile.mkdtemp(prefix="eval-sets-")
    runs, scores = [], []
    for name, folder in sets:
        os.makedirs(os.path.join(out, name), exist_ok=True)
        if a.ocr_cache:
            os.makedirs(os.path.join(a.ocr_cache, name), exist_ok=True)
        for case in cases_of(folder):
            pred = os.path.join(out, name, case + ".pred.json")
            if os.path.exists(pred):
                os.remove(pred)
            ocr = os.path.join(a.ocr_cache, name, case + ".ocr") if a.ocr_cache else None
            runs.append((a.driver, a.driver_args, os.path.join(folder, case + ".png"), pred, ocr))
            scores.append((name, (a.scorer, folder, case, pred)))
    with ThreadPoolExecutor(max_workers=max(1, a.jobs)) as ex:
        list(ex.map(run_one, runs))
    with ProcessPoolExecutor(max_workers=max(1, a.jobs)) as ex:
        scored = list(ex.map(score_one, [s[1] for s in scores]))
    results = {}
    for (name, _), r in zip(scores, scored):
        results.setdefault(name, []).append(r)

    before = None
    if a.compare:
        with open(a.compare, encoding="utf-8") as f:
            before = json.load(f)
    for name, rs in results.items():
        old = {r["case"]: r for r in before.get(name, [])} if before else {}
        print(line_of(name, aggregate(rs), aggregate([old[r["case"]] for r in rs if r["case"] in old]) if old else None))
        for style in sorted({r["style"] for r in rs}):
            sub = [r for r in rs if r["style"] == style]
            olds = [old[r["case"]] for r in sub if r["case"] in old]
            print(line_of("  " + style, aggregate(sub), aggregate(olds) if olds else None))
        if a.cases or old:
            for r in rs:
                o = old.get(r["case"])
                if a.cases or (o and (o["matched"] != r["matched"] or o["shape"] != r["shape"])):
                    was = f" (was {o['matched']}, {'x'.join(map(str, o['pred_shape'] or [0, 0]))})" if o else ""
                    ps = "x".join(map(str, r["pred_shape"] or [0, 0]))
                    print(f"    {r['case']:<44} gt {r['gt_shape'][0]}x{r['gt_shape'][1]} got {ps} "
                          f"cells {r['matched']}/{r['total']}{was} TEDS {r['teds']:.3f}")
    if a.save:
        with open(a.save, "w", encoding="utf-8") as f:
            json.dump(results, f, indent=0)
    if not a.out:
        print(f"predictions in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
