"""The table-structure model in PyTorch: an image encoder, and the tag decoder with its
cell-box head written operation for operation as VozudOzev/Structure/TableFormerDecoder.cpp
evaluates them (post-norm layers, cross-attention over per-layer keys and values that the
encoder computes, the box head's attention over the encoder's box features).

The encoder is ours: a small residual CNN (stride 16) with a learned position map and
optional self-attention layers, chosen for speed on a CPU. Its seven outputs are the
encoder interface of the C++ road:
    mem_k, mem_v  [layers, N, D]  cross-attention keys and values of each decoder layer
    bbox_enc      [N, D]          what the box head's attention averages
    bbox_att1     [N, D]          its per-position attention term
    bbox_att3     [D]             its per-image attention term (from the pooled features)
    bbox_gate     [D]             a sigmoid gate on the averaged features
    bbox_h        [D]             the image summary the gated features are multiplied by
"""
import math

import torch
import torch.nn as nn
import torch.nn.functional as F

D, HEADS, LAYERS, FFN, BOXW, CLASSES = 512, 8, 6, 1024, 256, 3
HEAD_DIM = D // HEADS
SCALE = 0.125  # 1 / sqrt(HEAD_DIM), as the C++ decoder has it

WORD_MAP = {"<pad>": 0, "<unk>": 1, "<start>": 2, "<end>": 3, "ecel": 4, "fcel": 5, "lcel": 6, "ucel": 7,
            "xcel": 8, "nl": 9, "ched": 10, "rhed": 11, "srow": 12}
REV = {v: k for k, v in WORD_MAP.items()}
V = len(WORD_MAP)
BOX_TAGS = {WORD_MAP[t] for t in ("fcel", "ecel", "ched", "rhed", "srow", "nl", "ucel")}
SKIP_TAGS = {WORD_MAP[t] for t in ("nl", "ucel", "xcel")}

# Mean and std of the normalisation (per channel, in 0..1 units).
MEAN = [0.94247851, 0.94254675, 0.94292611]
STD = [0.17910956, 0.17940403, 0.17931663]


class LayerNorm(nn.Module):
    """Layer norm spelled out in elementary operations (exports to ops every importer reads)."""

    def __init__(self, width, eps=1e-5):
        super().__init__()
        self.weight = nn.Parameter(torch.ones(width))
        self.bias = nn.Parameter(torch.zeros(width))
        self.eps = eps

    def forward(self, x):
        mean = x.mean(-1, keepdim=True)
        d = x - mean
        var = (d * d).mean(-1, keepdim=True)
        return d / torch.sqrt(var + self.eps) * self.weight + self.bias


# ---------------------------------------------------------------------------------------
# Encoder


class Block(nn.Module):
    def __init__(self, cin, cout, stride):
        super().__init__()
        self.c1 = nn.Conv2d(cin, cout, 3, stride, 1, bias=False)
        self.b1 = nn.BatchNorm2d(cout)
        self.c2 = nn.Conv2d(cout, cout, 3, 1, 1, bias=False)
        self.b2 = nn.BatchNorm2d(cout)
        self.skip = None
        if stride != 1 or cin != cout:
            self.skip = nn.Sequential(nn.Conv2d(cin, cout, 1, stride, bias=False), nn.BatchNorm2d(cout))

    def forward(self, x):
        y = F.relu(self.b1(self.c1(x)))
        y = self.b2(self.c2(y))
        return F.relu(y + (x if self.skip is None else self.skip(x)))


class Encoder(nn.Module):
    """Convolutions only, kept in [B, C, H, W] until the outputs, so that the ONNX graph
    holds nothing OpenCV's importer cannot run (it reads no layer norm of 3-D tensors).
    A learned position map lets the decoder tell rows and columns apart; a pooled summary
    of the whole table is added back everywhere for context."""

    def __init__(self, side=448, widths=(32, 64, 128, 256), blocks=(1, 1, 2, 2), dilated=2):
        super().__init__()
        self.side = side
        c0 = widths[0]
        self.stem = nn.Sequential(nn.Conv2d(3, c0, 3, 2, 1, bias=False), nn.BatchNorm2d(c0), nn.ReLU())
        stages, cin = [], c0
        for i, (w, n) in enumerate(zip(widths, blocks)):
            for j in range(n):
                stages.append(Block(cin, w, 2 if (j == 0 and i > 0) else 1))
                cin = w
        for k in range(dilated):
            stages.append(DilatedBlock(cin, 2 ** (k + 1)))
        self.stages = nn.Sequential(*stages)
        self.grid = side // (2 ** len(widths))
        C = cin
        self.width = C
        self.pos = nn.Parameter(torch.randn(1, C, self.grid, self.grid) * 0.1)
        self.context = nn.Conv2d(C, C, 1)
        self.mem_k = nn.Conv2d(C, LAYERS * D, 1)
        self.mem_v = nn.Conv2d(C, LAYERS * D, 1)
        self.box_enc = nn.Conv2d(C, D, 1)
        self.box_att1 = nn.Conv2d(C, D, 1)
        self.init_h = nn.Linear(C, D)
        self.att3 = nn.Linear(C, D)
        self.gate = nn.Linear(C, D)

    def features(self, image):  # [B, 3, S, S] -> [B, C, H, W]
        f = self.stages(self.stem(image)) + self.pos
        return F.relu(f + self.context(F.adaptive_avg_pool2d(f, 1)))

    def forward(self, image):
        """Batched outputs: mem_k, mem_v [B, layers, N, D]; bbox_enc, bbox_att1 [B, N, D];
        bbox_att3, bbox_gate, bbox_h [B, D]."""
        f = self.features(image)
        # Sizes as plain numbers: an exported graph then holds constant shapes only.
        B, C, N = int(image.shape[0]), self.width, self.grid * self.grid

        def rows(conv, groups):
            y = conv(f).reshape(B * groups, D, N).transpose(1, 2)
            return y.reshape(B, groups, N, D) if groups > 1 else y.reshape(B, N, D)

        pooled = F.adaptive_avg_pool2d(f, 1).reshape(B, C)
        return {"mem_k": rows(self.mem_k, LAYERS), "mem_v": rows(self.mem_v, LAYERS),
                "bbox_enc": rows(self.box_enc, 1), "bbox_att1": rows(self.box_att1, 1),
                "bbox_att3": self.att3(pooled), "bbox_gate": torch.sigmoid(self.gate(pooled)),
                "bbox_h": self.init_h(pooled)}


class DilatedBlock(nn.Module):
    """A residual block at the final resolution that looks further (wider row context)."""

    def __init__(self, width, dilation):
        super().__init__()
        self.c1 = nn.Conv2d(width, width, 3, 1, dilation, dilation, bias=False)
        self.b1 = nn.BatchNorm2d(width)
        self.c2 = nn.Conv2d(width, width, 3, 1, 1, bias=False)
        self.b2 = nn.BatchNorm2d(width)

    def forward(self, x):
        y = F.relu(self.b1(self.c1(x)))
        return F.relu(x + self.b2(self.c2(y)))


class ExportEncoder(nn.Module):
    """The encoder for one image with the C++ road's output shapes."""

    def __init__(self, encoder):
        super().__init__()
        self.encoder = encoder

    def forward(self, image):
        o = self.encoder(image)
        N = o["bbox_enc"].shape[1]
        return (o["mem_k"].reshape(LAYERS, N, D), o["mem_v"].reshape(LAYERS, N, D), o["bbox_enc"].reshape(N, D),
                o["bbox_att1"].reshape(N, D), o["bbox_att3"].reshape(D), o["bbox_gate"].reshape(D),
                o["bbox_h"].reshape(D))


ENCODER_OUTPUTS = ["mem_k", "mem_v", "bbox_enc", "bbox_att1", "bbox_att3", "bbox_gate", "bbox_h"]


# ---------------------------------------------------------------------------------------
# Decoder


def sinusoid(rows, width):
    pos = torch.arange(rows, dtype=torch.float64)[:, None]
    i = torch.arange(0, width, 2, dtype=torch.float64)
    ang = pos / torch.pow(10000.0, i / width)
    pe = torch.zeros(rows, width, dtype=torch.float64)
    pe[:, 0::2] = torch.sin(ang)
    pe[:, 1::2] = torch.cos(ang)
    return pe.float()


class DecoderLayer(nn.Module):
    def __init__(self, dropout):
        super().__init__()
        self.sa_in = nn.Linear(D, 3 * D)
        self.sa_out = nn.Linear(D, D)
        self.ca_q = nn.Linear(D, D)
        self.ca_out = nn.Linear(D, D)
        self.lin1 = nn.Linear(D, FFN)
        self.lin2 = nn.Linear(FFN, D)
        self.norm1, self.norm2, self.norm3 = LayerNorm(D), LayerNorm(D), LayerNorm(D)
        self.drop = nn.Dropout(dropout)

    @staticmethod
    def heads(x):  # [B, T, D] -> [B, H, T, hd]
        B, T, _ = x.shape
        return x.reshape(B, T, HEADS, HEAD_DIM).transpose(1, 2)

    @staticmethod
    def merge(x):
        B, H, T, hd = x.shape
        return x.transpose(1, 2).reshape(B, T, H * hd)

    def forward(self, x, mem_k, mem_v, causal, mem_mask=None):
        q, k, v = self.sa_in(x).chunk(3, dim=-1)
        s = torch.matmul(self.heads(q), self.heads(k).transpose(-1, -2)) * SCALE
        s = s.masked_fill(causal, float("-inf"))
        a = self.merge(torch.matmul(torch.softmax(s, -1), self.heads(v)))
        x = self.norm1(x + self.drop(self.sa_out(a)))
        q = self.heads(self.ca_q(x))
        s = torch.matmul(q, self.heads(mem_k).transpose(-1, -2)) * SCALE
        a = self.merge(torch.matmul(torch.softmax(s, -1), self.heads(mem_v)))
        x = self.norm2(x + self.drop(self.ca_out(a)))
        f = self.lin2(self.drop(F.relu(self.lin1(x))))
        return self.norm3(x + self.drop(f))


class BoxHead(nn.Module):
    def __init__(self):
        super().__init__()
        self.tagatt = nn.Linear(D, D)
        self.fullatt = nn.Linear(D, 1)
        self.mlp0 = nn.Linear(D, BOXW)
        self.mlp1 = nn.Linear(BOXW, BOXW)
        self.mlp2 = nn.Linear(BOXW, 4)
        self.cls = nn.Linear(D, CLASSES)

    def forward(self, g, enc):
        """g: [B, K, D] collected hidden states; enc: batched encoder outputs.
        Returns boxes [B, K, 4] (cx, cy, w, h through a sigmoid) and class logits."""
        a = self.tagatt(g) + enc["bbox_att3"][:, None, :]                       # [B, K, D]
        s = F.relu(enc["bbox_att1"][:, None, :, :] + a[:, :, None, :])          # [B, K, N, D]
        e = self.fullatt(s).squeeze(-1)                                          # [B, K, N]
        p = torch.softmax(e, -1)
        z = torch.matmul(p, enc["bbox_enc"])                                     # [B, K, D]
        h = (enc["bbox_gate"][:, None, :] * z) * enc["bbox_h"][:, None, :]
        u = F.relu(self.mlp0(h))
        u = F.relu(self.mlp1(u))
        return torch.sigmoid(self.mlp2(u)), self.cls(h)


class Decoder(nn.Module):
    def __init__(self, max_steps=1024, dropout=0.1):
        super().__init__()
        self.max_steps = max_steps
        self.embedding = nn.Embedding(V, D)
        nn.init.normal_(self.embedding.weight, std=1.0)
        self.register_buffer("pe", sinusoid(max_steps + 1, D))
        self.layers = nn.ModuleList([DecoderLayer(dropout) for _ in range(LAYERS)])
        self.fc = nn.Linear(D, V)
        self.box = BoxHead()

    def forward(self, tokens, enc):
        """Teacher forcing: tokens [B, T] -> hidden states [B, T, D] and logits [B, T, V]."""
        B, T = tokens.shape
        x = self.embedding(tokens) + self.pe[:T][None]
        causal = torch.triu(torch.ones(T, T, dtype=torch.bool, device=tokens.device), 1)
        for l, layer in enumerate(self.layers):
            x = layer(x, enc["mem_k"][:, l], enc["mem_v"][:, l], causal)
        return x, self.fc(x)


class TableModel(nn.Module):
    def __init__(self, encoder_args=None, max_steps=1024, dropout=0.1):
        super().__init__()
        self.encoder = Encoder(**(encoder_args or {}))
        self.decoder = Decoder(max_steps, dropout)


# ---------------------------------------------------------------------------------------
# Greedy decoding, as the C++ decoder does it


def merge_boxes(a, b):
    w = (b[0] + b[2] / 2) - (a[0] - a[2] / 2)
    h = (b[1] + b[3] / 2) - (a[1] - a[3] / 2)
    left = a[0] - a[2] / 2
    top = min(b[1] - b[3] / 2, a[1] - a[3] / 2)
    return [left + w / 2, top + h / 2, w, h]


@torch.no_grad()
def greedy(decoder, enc, max_steps):
    """One image (batch 1). Returns tag ids (from <start>), classes and boxes like
    TableFormer::decode. Recomputes the prefix each step: slow, but plainly the same sums."""
    tok = WORD_MAP
    tokens = [tok["<start>"]]
    collected, span_map = [], {}
    skip_next, prev_ucel, first_lcel, cur_span, box_index = True, False, True, -1, 0
    margins = []
    for _ in range(max_steps):
        x, logits = decoder(torch.tensor([tokens]), enc)
        x, logits = x[0, -1], logits[0, -1]
        top = torch.topk(logits, 2)
        margins.append(float(top.values[0] - top.values[1]))
        tag = int(torch.argmax(logits))
        if tag == tok["xcel"]:
            tag = tok["lcel"]
        if prev_ucel and tag == tok["lcel"]:
            tag = tok["fcel"]
        tokens.append(tag)
        if tag == tok["<end>"]:
            break
        if not skip_next and tag in BOX_TAGS:
            collected.append(x)
            if not first_lcel:
                span_map[cur_span] = box_index
            box_index += 1
        if tag == tok["lcel"] and first_lcel:
            collected.append(x)
            span_map[box_index] = -1
            cur_span = box_index
            box_index += 1
            first_lcel = False
        elif tag != tok["lcel"]:
            first_lcel = True
        skip_next = tag in SKIP_TAGS
        prev_ucel = tag == tok["ucel"]
    if not collected:
        return tokens, [], [], margins
    boxes, cls = decoder.box(torch.stack(collected)[None], enc)
    boxes = boxes[0].tolist()
    cls = cls[0].argmax(-1).tolist()
    out_boxes, out_cls, skip = [], [], set()
    for i in range(len(boxes)):
        if i in span_map:
            j = span_map[i]
            j = len(boxes) + j if j < 0 else j
            skip.add(j)
            out_boxes.append(merge_boxes(boxes[i], boxes[j]))
            out_cls.append(cls[i])
        elif i not in skip:
            out_boxes.append(boxes[i])
            out_cls.append(cls[i])
    return tokens, out_cls, out_boxes, margins
