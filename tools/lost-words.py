#!/usr/bin/env python3
"""Lists the words of the truth that come back nowhere in the prediction, per case, with the
notes of the case, so that each loss can be traced to the pass that made it.

usage: lost-words.py --pred DIR [--sets NAME=DIR,...] [--cases] [--save FILE] [--compare FILE]
                     [--trace [--driver EXE] [--jobs N] [--passes P,...]] [-- DRIVER ARGS]

DIR holds one folder per set with NAME.pred.json per case (eval-sets.py --out). The words of
all the truth's cells are matched, as a multiset, against the words of all the predicted
table's cells. A word is read when a predicted word equals it (case and the punctuation at
its ends aside); misread when one is within a small edit distance; joined when a long word
is found inside the prediction's text run together (split or glued differently); cut when
the nearest predicted word is the word with letters taken from an end; lost otherwise.
--save keeps the per-case lost words, --compare prints the counts against such a file and
the cases that lost more words. --trace reruns each case that lost words with each pass
that takes text out switched off in turn (--skip), and names the passes whose absence brings
words back: the losses per pass.
"""
import argparse
import json
import os
import string
import subprocess
import tempfile
from collections import Counter, defaultdict
from concurrent.futures import ThreadPoolExecutor

SHARED = "/work/shared"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DRIVER = os.path.join(HERE, "..", "build", "tools", "vozudozev-extract")
# The passes of the screen table recogniser that take words or lines out.
REMOVING_PASSES = ("dropClippedLines,stripBorders,keepTextBars,dropDetachedMarks,dropInklessWords,"
                   "dropRepeatedPictures,dropStackedStrokes,dropRowHeader,cleanText,dropDoubleRuleInk,"
                   "cutAtColumns,dropTitle,dropCaptionAndNotes,dropOverlapColumns,dropScreenChrome")
PUNCT = string.punctuation + "“”‘’–—…·•"


def key_of(word):
    """Case and the punctuation at a word's ends are misreadings, not losses."""
    low = word.lower()
    core = low.strip(PUNCT)
    return core if core else low


def edit_distance(a, b, cap):
    if abs(len(a) - len(b)) > cap:
        return cap + 1
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i] + [0] * len(b)
        for j, cb in enumerate(b, 1):
            cur[j] = min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb))
        if min(cur) > cap:
            return cap + 1
        prev = cur
    return prev[-1]


def allowed_distance(word):
    # Short words (digits, letters) have no room for a misreading: "1" read as "0" is lost.
    if len(word) <= 2:
        return 0
    return 1 if len(word) <= 6 else 2


MIN_JOINED = 4  # shorter words are found inside any run of text


def words_of_cells(cells):
    out = []
    for c in cells:
        out.extend((c.get("text") or "").split())
    return out


def table_of(pred):
    tables = pred.get("tables") or []
    if not tables:
        return None
    sel = pred.get("selected_table") or 0
    return tables[sel] if sel < len(tables) else tables[0]


def classify(truth_words, pred_words):
    """Returns {kind: [words]} for kinds misread, joined, cut, lost (read words left out)."""
    pool = Counter(key_of(w) for w in pred_words)
    joined_text = "".join(key_of(w) for w in pred_words)
    pending = []
    for w in truth_words:
        k = key_of(w)
        if pool[k] > 0:
            pool[k] -= 1
        else:
            pending.append((w, k))
    out = {"misread": [], "joined": [], "cut": [], "lost": []}
    for w, k in pending:
        cap = allowed_distance(k)
        best, best_d = None, cap + 1
        for p, n in pool.items():
            if n <= 0:
                continue
            d = edit_distance(k, p, cap)
            if d < best_d:
                best, best_d = p, d
        if best is not None:
            pool[best] -= 1
            kind = "cut" if len(best) < len(k) and best in k else "misread"
            out[kind].append(w)
        elif len(k) >= MIN_JOINED and k in joined_text:
            out["joined"].append(w)
        else:
            out["lost"].append(w)
    return out


def audit_case(truth_path, pred_path):
    with open(truth_path, encoding="utf-8") as f:
        truth = json.load(f)
    truth_words = words_of_cells(truth.get("cells") or [])
    notes = []
    pred_words = []
    if os.path.exists(pred_path):
        with open(pred_path, encoding="utf-8") as f:
            pred = json.load(f)
        notes = pred.get("notes") or []
        t = table_of(pred)
        if t is not None:
            pred_words = words_of_cells(t.get("cells") or [])
    r = classify(truth_words, pred_words)
    r["words"] = len(truth_words)
    r["notes"] = notes
    return r


def run_driver(driver, args, png):
    with tempfile.NamedTemporaryFile(suffix=".pred.json", delete=False) as f:
        out = f.name
    try:
        subprocess.run([driver, *args, "-o", out, png], capture_output=True, text=True)
        return out
    except OSError:
        return None


def trace_case(driver, args, passes, folder, case, lost_before):
    """The passes whose absence brings back lost words: {pass: words back}."""
    truth = os.path.join(folder, case + ".json")
    png = os.path.join(folder, case + ".png")
    back = {}
    for p in passes:
        out = run_driver(driver, [*args, "--skip", p], png)
        if out is None:
            continue
        r = audit_case(truth, out)
        os.unlink(out)
        gained = lost_before - len(r["lost"]) - len(r["cut"])
        if gained > 0:
            back[p] = gained
    return back


def cases_of(folder):
    return sorted(f[:-5] for f in os.listdir(folder)
                  if f.startswith("case_") and f.endswith(".json") and not f.endswith(".pred.json"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pred", required=True)
    ap.add_argument("--sets", default=f"docs={SHARED}/realdev/docs,icdar={SHARED}/realdev/icdar-eu,corpus={SHARED}/corpus")
    ap.add_argument("--cases", action="store_true", help="print each case's lost and cut words with its notes")
    ap.add_argument("--save")
    ap.add_argument("--compare")
    ap.add_argument("--trace", action="store_true")
    ap.add_argument("--driver", default=DEFAULT_DRIVER)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--passes", default=REMOVING_PASSES)
    ap.add_argument("driver_args", nargs="*")
    a = ap.parse_args()
    by_pass = defaultdict(int)
    untraced = 0
    base = None
    if a.compare:
        with open(a.compare, encoding="utf-8") as f:
            base = json.load(f)
    saved = {}
    for item in a.sets.split(","):
        name, folder = item.split("=", 1)
        pred_dir = os.path.join(a.pred, name)
        totals = Counter()
        per_case = {}
        for case in cases_of(folder):
            if not os.path.exists(os.path.join(pred_dir, case + ".pred.json")):
                continue
            r = audit_case(os.path.join(folder, case + ".json"), os.path.join(pred_dir, case + ".pred.json"))
            totals["cases"] += 1
            totals["words"] += r["words"]
            for kind in ("misread", "joined", "cut", "lost"):
                totals[kind] += len(r[kind])
            per_case[case] = {"lost": r["lost"], "cut": r["cut"]}
            if a.cases and (r["lost"] or r["cut"]):
                print(f"{name} {case}: lost {r['lost']} cut {r['cut']}")
                for n in r["notes"]:
                    print("    " + n)
        if a.trace:
            lossy = [c for c, r in per_case.items() if r["lost"] or r["cut"]]
            with ThreadPoolExecutor(a.jobs) as ex:
                traced = list(ex.map(lambda c: trace_case(a.driver, a.driver_args, a.passes.split(","), folder, c,
                                                          len(per_case[c]["lost"]) + len(per_case[c]["cut"])), lossy))
            for case, back in zip(lossy, traced):
                per_case[case]["passes"] = back
                print(f"  trace {name} {case}: " + (", ".join(f"{p} +{n}" for p, n in back.items()) or "no pass"))
                for p, n in back.items():
                    by_pass[p] += n
                untraced += 0 if back else len(per_case[case]["lost"]) + len(per_case[case]["cut"])
        saved[name] = {"totals": dict(totals), "cases": per_case}
        line = (f"{name}: {totals['cases']} cases, {totals['words']} words: lost {totals['lost']}, "
                f"cut {totals['cut']}, misread {totals['misread']}, joined {totals['joined']}")
        if base and name in base:
            bt = base[name]["totals"]
            line += f"  (before: lost {bt.get('lost', 0)}, cut {bt.get('cut', 0)})"
        print(line)
        if base and name in base:
            for case, r in per_case.items():
                before = base[name]["cases"].get(case)
                if before is None:
                    continue
                more = len(r["lost"]) + len(r["cut"]) - len(before["lost"]) - len(before["cut"])
                if more > 0:
                    print(f"  MORE {name} {case}: lost {before['lost']}+{before['cut']} -> {r['lost']}+{r['cut']}")
    if a.trace:
        print("words brought back by switching a pass off: " +
              ", ".join(f"{p} {n}" for p, n in sorted(by_pass.items(), key=lambda x: -x[1])) +
              f"; lost words no single pass explains: {untraced}")
    if a.save:
        with open(a.save, "w", encoding="utf-8") as f:
            json.dump(saved, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
