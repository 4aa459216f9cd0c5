"""Training samples from rendered captures (render.py): the capture is roughened as screens
and screenshots roughen it (JPEG, slight blur, a resampled copy), given a table region as
the layout model would (the ink box with a few points of slack, or the whole capture),
prepared as the C++ road prepares it, and paired with its tag ids and its cells' boxes.
"""
import glob
import io
import json
import os
import random

import numpy as np
import torch
from PIL import Image, ImageFilter

import model as M
import otsl
import prepare


def roughen(im, rng):
    if rng.random() < 0.15:
        # A copy resampled down and up again: softer strokes, other anti-aliasing.
        f = rng.uniform(0.6, 0.9)
        w, h = im.size
        im = im.resize((max(1, int(w * f)), max(1, int(h * f))), Image.BILINEAR).resize((w, h), Image.BICUBIC)
    if rng.random() < 0.2:
        im = im.filter(ImageFilter.GaussianBlur(rng.uniform(0.3, 0.9)))
    if rng.random() < 0.25:
        buf = io.BytesIO()
        im.save(buf, "JPEG", quality=rng.randint(40, 95))
        buf.seek(0)
        im = Image.open(buf).convert("RGB")
    return im


def region_of(truth, page, rng):
    """The table region in points."""
    if rng.random() < 0.25:
        return (0.0, 0.0, page.pw, page.ph)
    k = 72.0 / page.dpi[0]
    l, t, r, b = (v * k for v in truth["ink"])
    l -= rng.uniform(-1, 6)
    t -= rng.uniform(-1, 6)
    r += rng.uniform(-1, 6)
    b += rng.uniform(-1, 6)
    return (max(0.0, l), max(0.0, t), min(page.pw, r), min(page.ph, b))


def targets(truth):
    """Token ids ([<start>] + tags + [<end>]), and (step, cell index) of each box step."""
    seq, owners = otsl.sequence(truth["rows"], truth["cols"], truth["cells"])
    ids = [M.WORD_MAP["<start>"]] + [M.WORD_MAP[t] for t in seq] + [M.WORD_MAP["<end>"]]
    steps = [(t, owners[g]) for t, g in otsl.box_steps(seq) if owners[g] is not None]
    return ids, steps


def relative_box(box, rect):
    x0, y0, x1, y1 = rect
    w, h = max(1, x1 - x0), max(1, y1 - y0)
    l = min(max((box[0] - x0) / w, 0.0), 1.0)
    r = min(max((box[2] - x0) / w, 0.0), 1.0)
    t = min(max((box[1] - y0) / h, 0.0), 1.0)
    b = min(max((box[3] - y0) / h, 0.0), 1.0)
    return [(l + r) / 2, (t + b) / 2, r - l, b - t]


def make_sample(png, truth, rng, side, augment=True):
    im = Image.open(png).convert("RGB")
    if augment:
        im = roughen(im, rng)
    dpi = 72.0 * truth["scale"]
    page = prepare.Page(im, dpi, dpi)
    region = region_of(truth, page, rng) if augment else (0.0, 0.0, page.pw, page.ph)
    rect = page.crop_rect(region)
    crop = page.crop(region)
    if crop.size == 0:
        return None
    x = prepare.encoder_input(crop, side, M.MEAN, M.STD)
    ids, steps = targets(truth)
    boxes = [relative_box(page.to_scaled(truth["cells"][c]["box"]), rect) for _, c in steps]
    return {"image": torch.from_numpy(x), "tokens": ids, "box_steps": [t for t, _ in steps], "boxes": boxes}


class Captures(torch.utils.data.Dataset):
    def __init__(self, folder, side, max_tokens=400, augment=True, names=None):
        self.side = side
        self.augment = augment
        files = names if names is not None else sorted(glob.glob(os.path.join(folder, "*.json")))
        self.items = []
        for f in files:
            png = f[:-5] + ".png"
            if os.path.exists(png):
                self.items.append((png, f))
        self.max_tokens = max_tokens

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        png, js = self.items[i]
        rng = random.Random()
        with open(js) as f:
            truth = json.load(f)
        if truth["rows"] * (truth["cols"] + 1) + 2 > self.max_tokens:
            return None
        try:
            return make_sample(png, truth, rng, self.side, self.augment)
        except (OSError, ValueError):
            return None


def collate(samples, max_boxes=24):
    samples = [s for s in samples if s is not None]
    if not samples:
        return None
    B = len(samples)
    T = max(len(s["tokens"]) for s in samples)
    tokens = torch.zeros(B, T, dtype=torch.long)  # <pad> = 0
    for i, s in enumerate(samples):
        tokens[i, :len(s["tokens"])] = torch.tensor(s["tokens"])
    K = min(max_boxes, max(1, max(len(s["box_steps"]) for s in samples)))
    steps = torch.zeros(B, K, dtype=torch.long)
    boxes = torch.zeros(B, K, 4)
    mask = torch.zeros(B, K, dtype=torch.bool)
    for i, s in enumerate(samples):
        pick = list(range(len(s["box_steps"])))
        if len(pick) > K:
            pick = sorted(random.sample(pick, K))
        for j, p in enumerate(pick):
            steps[i, j] = s["box_steps"][p]
            boxes[i, j] = torch.tensor(s["boxes"][p])
            mask[i, j] = True
    return {"images": torch.stack([s["image"] for s in samples]), "tokens": tokens, "steps": steps,
            "boxes": boxes, "mask": mask}
