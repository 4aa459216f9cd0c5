#!/usr/bin/env python3
"""Measures what each pass of the screen table recogniser is worth: every set is run with
all passes on, then once per pass with that pass left out (--skip NAME), and a Markdown
table gives, per set, the cells exactly right (mean share per case, as eval-sets prints
it) and the shapes right with everything on and with the pass skipped.

usage: pass-ablation.py [--stage build|read] [--ocr-cache DIR] [--only SETS] [--passes A,B]
                        [--jobs N] [--save FILE] [--markdown FILE]

Build-stage passes run over cached OCR lines (--ocr-cache, required for that stage: one
reading per image, made on the first run). Read-stage passes change the reading itself,
so each of them is a full OCR run of every set.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EVAL = os.path.join(HERE, "eval-sets.py")
DEFAULT_DRIVER = os.path.join(HERE, "..", "build", "tools", "vozudozev-extract")
SETS = ["docs", "icdar", "corpus"]


def passes_of(driver, stage):
    out = subprocess.run([driver, "--list-passes"], capture_output=True, text=True, check=True).stdout
    names, current = [], None
    for line in out.splitlines():
        if line.endswith(" stage:"):
            current = line[: -len(" stage:")]
        elif line.startswith("  ") and current == stage:
            names.append(line.split()[0])
    return names


def measure(a, the_set, skip):
    """Per-set figures of one run: cells % (mean per case), pooled cells %, shapes right."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        save = f.name
    cmd = [sys.executable, EVAL, "--jobs", str(a.jobs), "--only", the_set, "--driver", a.driver, "--save", save]
    if a.ocr_cache:
        cmd += ["--ocr-cache", a.ocr_cache]
    if skip:
        cmd += ["--", "--skip", skip]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(save, encoding="utf-8") as f:
        rs = json.load(f)[the_set]
    os.unlink(save)
    return figures(rs)


def figures(rs):
    n = len(rs)
    return {"n": n, "cells": 100 * sum(r["cells"] for r in rs) / n,
            "pooled": 100 * sum(r["matched"] for r in rs) / max(1, sum(r["total"] for r in rs)),
            "shapes": sum(r["shape"] for r in rs)}


def markdown(results, sets, names):
    head = "| pass | " + " | ".join(f"{s} cells (all on → skipped) | {s} shapes" for s in sets) + " |"
    rule = "|---|" + "---|---|" * len(sets)
    lines = [head, rule]
    base = results[""]
    for name in names:
        row = [name]
        for s in sets:
            b, x = base[s], results[name][s]
            delta = x["cells"] - b["cells"]
            row.append(f"{b['cells']:.1f} → {x['cells']:.1f} ({delta:+.1f})")
            row.append(f"{b['shapes']} → {x['shapes']}/{x['n']}")
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--stage", choices=["build", "read"], default="build")
    ap.add_argument("--ocr-cache", help="cached OCR lines (build stage only)")
    ap.add_argument("--only", default=",".join(SETS))
    ap.add_argument("--passes", help="comma-separated pass names (default: every pass of the stage)")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--driver", default=DEFAULT_DRIVER)
    ap.add_argument("--save", help="write the figures as JSON (pass -> set -> figures; \"\" is all on)")
    ap.add_argument("--markdown", help="write the table here as well as to standard output")
    ap.add_argument("--baseline", help="an eval-sets --save file of the same sets with every pass on, "
                                       "instead of running them again")
    a = ap.parse_args()
    if a.stage == "build" and not a.ocr_cache:
        ap.error("the build stage is measured over cached lines: give --ocr-cache DIR")
    if a.stage == "read" and a.ocr_cache:
        ap.error("read-stage passes change the reading: they cannot run over cached lines")
    sets = a.only.split(",")
    names = a.passes.split(",") if a.passes else passes_of(a.driver, a.stage)
    results = {}
    if a.baseline:
        with open(a.baseline, encoding="utf-8") as f:
            saved = json.load(f)
        results[""] = {s: figures(saved[s]) for s in sets}
    for name in ([] if a.baseline else [""]) + names:
        results[name] = {}
        for s in sets:
            results[name][s] = measure(a, s, name)
        print(f"{name or '(all on)'}: " + ", ".join(f"{s} {results[name][s]['cells']:.1f}%" for s in sets),
              file=sys.stderr, flush=True)
        if a.save:
            with open(a.save, "w", encoding="utf-8") as f:
                json.dump(results, f, indent=1)
    table = markdown(results, sets, names)
    print(table)
    if a.markdown:
        with open(a.markdown, "w", encoding="utf-8") as f:
            f.write(table)


if __name__ == "__main__":
    main()
