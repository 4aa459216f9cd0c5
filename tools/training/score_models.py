#!/usr/bin/python3
"""Runs the extraction driver with a model folder over a folder of cases and scores the
predictions with the shared score.py.

    /usr/bin/python3 tools/training/score_models.py --models /work/data/models/m1 \\
        --cases /work/shared/realdev/docs --pred /tmp/pred-m1 [--engine structure] [--jobs 2]

A case is NAME.png with NAME.json beside it; predictions go to PRED/NAME.pred.json (a
case the driver fails on gets an empty prediction, which scores as a failure).
"""
import argparse
import glob
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, "..", "..", "build", "tools", "vozudozev-extract")
SCORE = "/work/shared/generators/score.py"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--models", required=True)
    ap.add_argument("--cases", required=True)
    ap.add_argument("--pred", required=True)
    ap.add_argument("--engine", default="structure")
    ap.add_argument("--driver", default=DRIVER)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--limit", type=int, default=0)
    args = ap.parse_args()
    os.makedirs(args.pred, exist_ok=True)
    pngs = sorted(glob.glob(os.path.join(args.cases, "*.png")))
    pngs = [p for p in pngs if os.path.exists(p[:-4] + ".json")]
    if args.limit:
        pngs = pngs[:args.limit]

    def one(png):
        name = os.path.basename(png)[:-4]
        out = os.path.join(args.pred, name + ".pred.json")
        p = subprocess.run([args.driver, "--engine", args.engine, "--models", args.models, png],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
        with open(out, "wb") as f:
            f.write(p.stdout if p.returncode == 0 else b"{}")
        return p.returncode

    with ThreadPoolExecutor(max_workers=args.jobs) as ex:
        codes = list(ex.map(one, pngs))
    print("%d cases, %d driver failures" % (len(codes), sum(1 for c in codes if c)), flush=True)
    # Whether the model's own table was used: the assembler notes its fallback otherwise.
    fell = []
    for png in pngs:
        name = os.path.basename(png)[:-4]
        try:
            with open(os.path.join(args.pred, name + ".pred.json")) as f:
                notes = json.load(f).get("notes") or []
        except (OSError, ValueError):
            notes = []
        if any(n.startswith("fallback") for n in notes):
            fell.append(name)
    if args.engine == "structure":
        print("fallback (no usable table from the model) on %d of %d: %s" % (len(fell), len(pngs), " ".join(fell)),
              flush=True)
    # score.py scores every case of the folder; a subset goes through a folder of links.
    cases = args.cases
    if args.limit:
        cases = os.path.join(args.pred, "cases")
        os.makedirs(cases, exist_ok=True)
        for png in pngs:
            for ext in (".png", ".json"):
                link = os.path.join(cases, os.path.basename(png)[:-4] + ext)
                if not os.path.exists(link):
                    os.symlink(os.path.abspath(png[:-4] + ext), link)
    sys.exit(subprocess.run(["/usr/bin/python3", SCORE, cases, args.pred]).returncode)


if __name__ == "__main__":
    main()
