#!/usr/bin/python3
"""The layout model "RizoviRarir": finds the table on a 72-dpi page. A first, small one: a
few strided convolutions over the page as LayoutDetector feeds it (640 x 640, planar RGB
in 0..1, resized with antialiased bilinear), one query with a box (cx, cy, w, h through a
sigmoid) and class logits, of which only the table class (8) is trained.

Pages are made from rendered captures (render.py): the capture at 72 dpi pasted onto a
larger page of its own background, with bars of text-like ink and blocks above, below
and beside it; the target is the table's ink box with a little slack.

    /usr/bin/python3 tools/training/layout.py train --data /work/data/gen --ckpt /work/data/ckpt/layout.pt --steps 2000
    /usr/bin/python3 tools/training/layout.py export --ckpt /work/data/ckpt/layout.pt --out MODEL_DIR
"""
import argparse
import glob
import json
import os
import random
import sys
import time

import numpy as np
# Threads that wait sleep instead of spinning: on a shared machine spinning threads burn
# the CPU that the thread they wait for needs (set before OpenMP starts).
os.environ.setdefault("OMP_WAIT_POLICY", "PASSIVE")

import torch
import torch.nn as nn
import torch.nn.functional as F
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import export as X  # noqa: E402

SIDE = 640
CLASSES = 12
TABLE = 8
QUERIES = 1


class LayoutNet(nn.Module):
    def __init__(self):
        super().__init__()
        chans = [3, 16, 32, 64, 96, 128]
        layers = [nn.AvgPool2d(2)]
        for a, b in zip(chans, chans[1:]):
            layers += [nn.Conv2d(a, b, 3, 2, 1, bias=False), nn.BatchNorm2d(b), nn.ReLU()]
        self.body = nn.Sequential(*layers)          # 640 -> 320 -> 10 x 10
        self.squeeze = nn.Conv2d(128, 16, 1)
        self.fc = nn.Linear(16 * 10 * 10, 256)
        self.box = nn.Linear(256, 4 * QUERIES)
        self.cls = nn.Linear(256, CLASSES * QUERIES)
        with torch.no_grad():
            self.cls.bias.fill_(-6.0)

    def forward(self, x):
        B = int(x.shape[0])
        f = F.relu(self.squeeze(self.body(x))).reshape(B, 16 * 10 * 10)
        h = F.relu(self.fc(f))
        return self.cls(h).reshape(B, QUERIES, CLASSES), torch.sigmoid(self.box(h)).reshape(B, QUERIES, 4)


def to_input(page72):
    """LayoutDetector::input: antialiased bilinear to 640 x 640, rounded to bytes, / 255."""
    a = torch.from_numpy(np.asarray(page72, dtype=np.float32)).permute(2, 0, 1)[None]
    r = F.interpolate(a, size=(SIDE, SIDE), mode="bilinear", align_corners=False, antialias=True)
    return torch.round(r).clamp(0, 255)[0] / 255.0


def make_page(png, truth, rng):
    """A 72-dpi page with the capture on it, and the table box (cx, cy, w, h in 0..1)."""
    cap = Image.open(png).convert("RGB")
    s = truth["scale"]
    cap = cap.resize((max(1, round(cap.width / s)), max(1, round(cap.height / s))), Image.LANCZOS)
    ink = [v / s for v in truth["ink"]]
    bg = cap.getpixel((0, 0))
    fg = tuple(255 - v for v in bg) if sum(bg) < 384 else (40, 40, 40)
    if rng.random() < 0.2:
        W, H, x0, y0 = cap.width, cap.height, 0, 0
    else:
        W = cap.width + rng.randint(0, int(cap.width * 1.2) + 40)
        H = cap.height + rng.randint(0, int(cap.height * 1.5) + 60)
        x0, y0 = rng.randint(0, W - cap.width), rng.randint(0, H - cap.height)
    page = Image.new("RGB", (W, H), bg)
    d = ImageDraw.Draw(page)
    for _ in range(rng.randint(0, 30)):
        # Text-like bars and blocks around the table.
        x, y = rng.randint(0, W), rng.randint(0, H)
        w, h = (rng.randint(20, 300), rng.randint(4, 9)) if rng.random() < 0.8 else (rng.randint(30, 200), rng.randint(30, 150))
        d.rectangle([x, y, x + w, y + h], fill=fg if rng.random() < 0.8 else tuple(rng.randint(0, 255) for _ in range(3)))
    page.paste(cap, (x0, y0))
    l, t, r, b = ink[0] + x0 - 3, ink[1] + y0 - 3, ink[2] + x0 + 3, ink[3] + y0 + 3
    l, t, r, b = max(0, l) / W, max(0, t) / H, min(W, r) / W, min(H, b) / H
    return page, [(l + r) / 2, (t + b) / 2, r - l, b - t]


class Pages(torch.utils.data.Dataset):
    def __init__(self, folder):
        self.items = [(f[:-5] + ".png", f) for f in sorted(glob.glob(os.path.join(folder, "*.json")))]

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        png, js = self.items[i]
        with open(js) as f:
            truth = json.load(f)
        page, box = make_page(png, truth, random.Random())
        return to_input(page), torch.tensor(box)


def train(args):
    torch.set_num_threads(args.threads)
    net = LayoutNet()
    opt = torch.optim.AdamW(net.parameters(), lr=1e-3, weight_decay=1e-4)
    step = 0
    if os.path.exists(args.ckpt):
        ck = torch.load(args.ckpt, map_location="cpu")
        net.load_state_dict(ck["model"])
        opt.load_state_dict(ck["opt"])
        step = ck["step"]
    log = open(args.log, "a")
    t0 = time.time()
    while step < args.steps:
        dl = torch.utils.data.DataLoader(Pages(args.data), batch_size=16, shuffle=True, num_workers=args.workers,
                                         drop_last=True)
        for x, box in dl:
            logits, pred = net(x)
            target = torch.zeros_like(logits)
            target[:, 0, TABLE] = 1
            cls = F.binary_cross_entropy_with_logits(logits, target)
            l1 = F.l1_loss(pred[:, 0], box)
            loss = cls + 5 * l1
            opt.zero_grad()
            loss.backward()
            opt.step()
            step += 1
            if step % 10 == 0:
                log.write("%d cls %.4f l1 %.4f %.1fs\n" % (step, float(cls), float(l1), time.time() - t0))
                log.flush()
            if step % 50 == 0 or step >= args.steps:
                torch.save({"model": net.state_dict(), "opt": opt.state_dict(), "step": step}, args.ckpt + ".tmp")
                os.replace(args.ckpt + ".tmp", args.ckpt)
            if step >= args.steps:
                break


def export(args):
    net = LayoutNet()
    net.load_state_dict(torch.load(args.ckpt, map_location="cpu")["model"])
    net.eval()

    def write(path):
        with torch.no_grad():
            torch.onnx.export(net, torch.zeros(1, 3, SIDE, SIDE), path, input_names=["pixel_values"],
                              output_names=["logits", "pred_boxes"], opset_version=X.OPSET)
        X.inline_identities(path)

    os.makedirs(args.out, exist_ok=True)
    X.write_package(args.out, "RizoviRarir", write)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=["train", "export"])
    ap.add_argument("--data", default="/work/data/gen")
    ap.add_argument("--ckpt", default="/work/data/ckpt/layout.pt")
    ap.add_argument("--log", default="/work/data/logs/layout.log")
    ap.add_argument("--steps", type=int, default=2000)
    ap.add_argument("--threads", type=int, default=1)
    ap.add_argument("--workers", type=int, default=1, help="page-making processes (0: in the training thread)")
    ap.add_argument("--out")
    args = ap.parse_args()
    train(args) if args.command == "train" else export(args)


if __name__ == "__main__":
    main()
