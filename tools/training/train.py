#!/usr/bin/python3
"""Trains the table-structure model on rendered captures (render.py), resuming from the
last checkpoint in --ckpt when there is one.

    OMP_NUM_THREADS=3 nohup nice -n 10 /usr/bin/python3 tools/training/train.py \\
        --data /work/data/gen --val /work/data/val --ckpt /work/data/ckpt \\
        --log /work/data/logs/train.log &

Loss: cross-entropy of the next tag (teacher forcing) plus, for the decoder steps whose
state goes to the box head, L1 and generalised IoU of the cell boxes. The log has one
line per --log-every steps: step, samples seen, the three losses, learning rate, samples
per second; "val" lines add the held-out loss and tag accuracy.
"""
import argparse
import json
import os
import sys
import time

# Threads that wait sleep instead of spinning: on a shared machine spinning threads burn
# the CPU that the thread they wait for needs (set before OpenMP starts).
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")

import torch
import torch.nn.functional as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dataset  # noqa: E402
import model as M  # noqa: E402


def giou(a, b):
    """Generalised IoU of boxes (cx, cy, w, h), elementwise over the leading axes."""
    def corners(x):
        return x[..., 0] - x[..., 2] / 2, x[..., 1] - x[..., 3] / 2, x[..., 0] + x[..., 2] / 2, x[..., 1] + x[..., 3] / 2
    al, at, ar, ab = corners(a)
    bl, bt, br, bb = corners(b)
    iw = (torch.min(ar, br) - torch.max(al, bl)).clamp(min=0)
    ih = (torch.min(ab, bb) - torch.max(at, bt)).clamp(min=0)
    inter = iw * ih
    union = (ar - al) * (ab - at) + (br - bl) * (bb - bt) - inter
    iou = inter / union.clamp(min=1e-7)
    hull = (torch.max(ar, br) - torch.min(al, bl)) * (torch.max(ab, bb) - torch.min(at, bt))
    return iou - (hull - union) / hull.clamp(min=1e-7)


def losses(model, batch):
    enc = model.encoder(batch["images"])
    tokens = batch["tokens"]
    x, logits = model.decoder(tokens[:, :-1], enc)
    target = tokens[:, 1:]
    ce = F.cross_entropy(logits.reshape(-1, M.V), target.reshape(-1), ignore_index=M.WORD_MAP["<pad>"])
    with torch.no_grad():
        keep = target != M.WORD_MAP["<pad>"]
        acc = ((logits.argmax(-1) == target) & keep).sum().float() / keep.sum().clamp(min=1)
    mask = batch["mask"]
    g = torch.gather(x, 1, batch["steps"][:, :, None].expand(-1, -1, M.D))
    boxes, _ = model.decoder.box(g, enc)
    n = mask.sum().clamp(min=1)
    l1 = (F.l1_loss(boxes, batch["boxes"], reduction="none").sum(-1) * mask).sum() / n
    gl = ((1 - giou(boxes, batch["boxes"])) * mask).sum() / n
    return ce, l1, gl, acc


def save(path, model, opt, step, seen, config, rewarm=None):
    tmp = path + ".tmp"
    torch.save({"model": model.state_dict(), "opt": opt.state_dict(), "step": step, "seen": seen,
                "config": config, "rewarm": rewarm}, tmp)
    os.replace(tmp, path)


def save_kept(path, model, step, seen, config):
    """The weights alone, in half precision: small enough to keep in the repository, so
    that a run outlives the machine it ran on (the optimiser's moments are not kept)."""
    tmp = path + ".tmp"
    weights = {k: (v.half() if v.is_floating_point() else v) for k, v in model.state_dict().items()}
    torch.save({"model": weights, "step": step, "seen": seen, "config": config}, tmp)
    os.replace(tmp, path)


def lr_at(step, base, warmup, decay_end=0):
    """Linear warm-up, then constant, or with decay_end a linear fall to a tenth of the
    rate at that step (a small run settles on its tables instead of wandering about them)."""
    lr = base * min(1.0, (step + 1) / warmup)
    if decay_end > warmup and step >= warmup:
        lr *= 1.0 - 0.9 * min(1.0, (step - warmup) / (decay_end - warmup))
    return lr


def subset(folder, max_tokens, limit):
    """The first `limit` captures short enough (a small run learns these few tables)."""
    names = []
    for f in sorted(os.listdir(folder)):
        if not f.endswith(".json"):
            continue
        with open(os.path.join(folder, f)) as fp:
            t = json.load(fp)
        if t["rows"] * (t["cols"] + 1) + 2 <= max_tokens:
            names.append(os.path.join(folder, f))
        if len(names) >= limit:
            break
    return names


def loader(folder, side, batch, workers, augment=True, max_tokens=400, names=None):
    ds = dataset.Captures(folder, side, max_tokens=max_tokens, augment=augment, names=names)
    return ds, torch.utils.data.DataLoader(ds, batch_size=batch, shuffle=True, num_workers=workers,
                                           collate_fn=dataset.collate, drop_last=True, persistent_workers=False,
                                           worker_init_fn=lambda _: torch.set_num_threads(1))


def sample_pool(names, side, max_tokens, variants):
    """`variants` roughened samples of each table, made once (a small run spends its time
    on the model, not on preparing the same few captures again)."""
    ds = dataset.Captures(None, side, max_tokens=max_tokens, augment=True, names=names)
    pool = []
    for _ in range(variants):
        pool += [s for s in (ds[i] for i in range(len(ds))) if s is not None]
    return pool


def pool_batches(pool, batch):
    order = torch.randperm(len(pool)).tolist()
    for i in range(0, len(order) - batch + 1, batch):
        yield dataset.collate([pool[j] for j in order[i:i + batch]])


def greedy_set(names, side, max_tokens):
    """The tables unroughened, the whole capture as the region, with their tag ids."""
    ds = dataset.Captures(None, side, max_tokens=max_tokens, augment=False, names=names)
    return [s for s in (ds[i] for i in range(len(ds))) if s is not None]


@torch.no_grad()
def greedy_report(model, samples, max_steps):
    """Greedy decoding (as TableFormer::decode does it, eval mode) of each sample: how many
    give their exact tag sequence, how many end at all, and the share of right tags."""
    model.eval()
    exact, ended, right, total = 0, 0, 0, 0
    for s in samples:
        enc = model.encoder(s["image"][None])
        tokens, _, _, _ = M.greedy(model.decoder, enc, max_steps)
        want = s["tokens"]
        exact += tokens == want
        ended += tokens[-1] == M.WORD_MAP["<end>"]
        right += sum(1 for a, b in zip(tokens[1:], want[1:]) if a == b)
        total += len(want) - 1
    model.train()
    return "exact %d/%d ended %d right %.4f" % (exact, len(samples), ended, right / max(1, total))


@torch.no_grad()
def validate(model, batches):
    model.eval()
    tot = [0.0, 0.0, 0.0, 0.0]
    for b in batches:
        for i, v in enumerate(losses(model, b)):
            tot[i] += float(v)
    model.train()
    return [v / max(1, len(batches)) for v in tot]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", required=True)
    ap.add_argument("--val")
    ap.add_argument("--ckpt", required=True)
    ap.add_argument("--log", required=True)
    ap.add_argument("--batch", type=int, default=8)
    ap.add_argument("--lr", type=float, default=2e-4)
    ap.add_argument("--warmup", type=int, default=400)
    ap.add_argument("--steps", type=int, default=10 ** 7)
    ap.add_argument("--threads", type=int, default=3)
    ap.add_argument("--workers", type=int, default=1)
    ap.add_argument("--side", type=int, default=448)
    ap.add_argument("--max-tokens", type=int, default=400)
    ap.add_argument("--max-steps", type=int, default=1024, help="decoder steps at inference (positions kept)")
    ap.add_argument("--limit", type=int, default=0, help="train on this many tables only (a small run)")
    ap.add_argument("--save-every", type=int, default=100)
    ap.add_argument("--log-every", type=int, default=10)
    ap.add_argument("--val-every", type=int, default=500)
    ap.add_argument("--dropout", type=float, default=0.1)
    ap.add_argument("--decay-end", type=int, default=0, help="fall linearly to a tenth of --lr by this step")
    ap.add_argument("--variants", type=int, default=0,
                    help="with --limit: prepare this many roughened samples per table once and train on them")
    ap.add_argument("--keep", help="weights-only checkpoint to write every --keep-every steps, and to start "
                                   "from (after a new warm-up) when --ckpt holds no last.pt")
    ap.add_argument("--keep-every", type=int, default=500)
    ap.add_argument("--rescan-every", type=int, default=2000,
                    help="steps between looks for new renders (shorter while a renderer is filling the folder)")
    ap.add_argument("--greedy-every", type=int, default=0,
                    help="decode greedily (as the C++ road does) every N steps: the --limit tables, "
                         "else eight short --val tables")
    args = ap.parse_args()
    torch.set_num_threads(args.threads)
    os.makedirs(args.ckpt, exist_ok=True)
    last = os.path.join(args.ckpt, "last.pt")
    config = {"encoder": {"side": args.side}, "max_steps": args.max_steps}
    names = subset(args.data, args.max_tokens, args.limit) if args.limit else None
    if names is not None:
        with open(os.path.join(args.ckpt, "subset.json"), "w") as f:
            json.dump(names, f, indent=1)
    model = M.TableModel(config["encoder"], args.max_steps, dropout=args.dropout)
    opt = torch.optim.AdamW(model.parameters(), lr=args.lr, weight_decay=0.01)
    step, seen = 0, 0
    rewarm = None  # the step a fresh optimiser started from kept weights
    if os.path.exists(last):
        ck = torch.load(last, map_location="cpu")
        model.load_state_dict(ck["model"])
        opt.load_state_dict(ck["opt"])
        step, seen, config = ck["step"], ck["seen"], ck["config"]
        rewarm = ck.get("rewarm")
    elif args.keep and os.path.exists(args.keep):
        ck = torch.load(args.keep, map_location="cpu")
        model.load_state_dict({k: v.float() if v.is_floating_point() else v for k, v in ck["model"].items()})
        step, seen, config = ck["step"], ck["seen"], ck["config"]
        rewarm = step
    log = open(args.log, "a")
    log.write("# start step %d seen %d %s\n" % (step, seen, json.dumps(vars(args))))
    log.flush()
    val_batches = []
    if args.val:
        vds = dataset.Captures(args.val, args.side, max_tokens=args.max_tokens, augment=False,
                               names=subset(args.val, args.max_tokens, 48))
        items = [vds[i] for i in range(min(len(vds), 48))]
        val_batches = [b for b in (dataset.collate(items[i:i + 8]) for i in range(0, len(items), 8)) if b]
    pool = None
    if names is not None and args.variants:
        pool = sample_pool(names, args.side, args.max_tokens, args.variants)
        log.write("# pool of %d samples from %d tables\n" % (len(pool), len(names)))
        log.flush()
    plain = []
    if args.greedy_every:
        # A small run reads its own tables; a long run a few held-out ones.
        picked = names if names is not None else (subset(args.val, min(args.max_tokens, 80), 8) if args.val else [])
        plain = greedy_set(picked, args.side, args.max_tokens)
    model.train()
    acc_sum, t0, n0 = [0.0] * 4, time.time(), 0
    while step < args.steps:
        if pool is not None:
            dl = pool_batches(pool, args.batch)
        else:
            ds, dl = loader(args.data, args.side, args.batch, args.workers, max_tokens=args.max_tokens, names=names)
            if len(ds) < args.batch:
                time.sleep(60)
                continue
        for batch in dl:
            if batch is None:
                continue
            rate = lr_at(step, args.lr, args.warmup, args.decay_end)
            if rewarm is not None:
                # Adam's moments start from nothing again: a post-norm decoder takes a full
                # rate badly before they settle.
                rate *= min(1.0, (step - rewarm + 1) / args.warmup)
            for group in opt.param_groups:
                group["lr"] = rate
            ce, l1, gl, acc = losses(model, batch)
            loss = ce + 2.0 * l1 + 1.0 * gl
            opt.zero_grad(set_to_none=True)
            loss.backward()
            torch.nn.utils.clip_grad_norm_(model.parameters(), 1.0)
            opt.step()
            step += 1
            b = batch["images"].shape[0]
            seen += b
            n0 += b
            for i, v in enumerate((ce, l1, gl, acc)):
                acc_sum[i] += float(v)
            if step % args.log_every == 0:
                dt = time.time() - t0
                k = args.log_every
                log.write("%d %d ce %.4f l1 %.4f giou %.4f acc %.4f lr %.2e %.2f/s\n" % (
                    step, seen, acc_sum[0] / k, acc_sum[1] / k, acc_sum[2] / k, acc_sum[3] / k,
                    opt.param_groups[0]["lr"], n0 / dt))
                log.flush()
                acc_sum, t0, n0 = [0.0] * 4, time.time(), 0
            if step % args.save_every == 0:
                save(last, model, opt, step, seen, config, rewarm)
            if args.keep and step % args.keep_every == 0:
                save_kept(args.keep, model, step, seen, config)
            if plain and step % args.greedy_every == 0:
                log.write("greedy %d %s\n" % (step, greedy_report(model, plain, args.max_tokens + 8)))
                log.flush()
            if val_batches and step % args.val_every == 0:
                v = validate(model, val_batches)
                log.write("val %d %d ce %.4f l1 %.4f giou %.4f acc %.4f\n" % (step, seen, *v))
                log.flush()
            if step >= args.steps:
                break
            # New renders join at the next pass over the folder.
            if step % args.rescan_every == 0:
                break
    save(last, model, opt, step, seen, config, rewarm)
    if args.keep:
        save_kept(args.keep, model, step, seen, config)


if __name__ == "__main__":
    main()
