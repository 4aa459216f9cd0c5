#!/usr/bin/python3
"""Rendered captures (render.py) as scoring cases in the corpus format (with the cell texts
score.py compares, rebuilt from the generator's seed):

    /usr/bin/python3 tools/training/to_cases.py --out /work/data/cases-m1 /work/data/gen/1000004.json ...
"""
import argparse
import json
import os
import shutil

import render


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--generators", default=render.GENERATORS)
    ap.add_argument("truths", nargs="+")
    args = ap.parse_args()
    gen = render.load_gen(args.generators)
    os.makedirs(args.out, exist_ok=True)
    for js in args.truths:
        with open(js) as f:
            truth = json.load(f)
        gt = dict(gen.make_case(truth["seed"])["gt"])
        name = os.path.basename(js)[:-5]
        gt["scale"] = truth["scale"]
        gt["image"] = name + ".png"
        shutil.copyfile(js[:-5] + ".png", os.path.join(args.out, name + ".png"))
        with open(os.path.join(args.out, name + ".json"), "w", encoding="utf-8") as f:
            f.write(gen.dump_gt(gt))


if __name__ == "__main__":
    main()
