#!/usr/bin/python3
"""Writes a model folder the C++ road loads from a training checkpoint:

    TableFormerEncoder.mlpackage/{Manifest.json, Data/model.onnx}
    TableFormerDecoder.json + TableFormerDecoder.bin
    TableFormerConfig.json

    /usr/bin/python3 tools/training/export.py CHECKPOINT OUT_DIR

The layout model (RizoviRarir) is written by layout.py into the same folder.
"""
import argparse
import json
import os
import shutil
import sys

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model as M  # noqa: E402

OPSET = 11


def decoder_tensors(dec):
    """(name, array) in blob order, under the C++ decoder's names."""
    def t(p):
        return p.detach().cpu().float().numpy()

    out = [("embedding", t(dec.embedding.weight)), ("pe", t(dec.pe))]
    for i, L in enumerate(dec.layers):
        p = "dec%d." % i
        for name, lin in (("sa.in", L.sa_in), ("sa.out", L.sa_out), ("ca.q", L.ca_q), ("ca.out", L.ca_out),
                          ("lin1", L.lin1), ("lin2", L.lin2)):
            out += [(p + name + ".w", t(lin.weight)), (p + name + ".b", t(lin.bias))]
        for name, n in (("norm1", L.norm1), ("norm2", L.norm2), ("norm3", L.norm3)):
            out += [(p + name + ".w", t(n.weight)), (p + name + ".b", t(n.bias))]
    out += [("fc.w", t(dec.fc.weight)), ("fc.b", t(dec.fc.bias))]
    b = dec.box
    for name, lin in (("tagatt", b.tagatt), ("fullatt", b.fullatt), ("mlp0", b.mlp0), ("mlp1", b.mlp1),
                      ("mlp2", b.mlp2), ("cls", b.cls)):
        out += [("bbox." + name + ".w", t(lin.weight)), ("bbox." + name + ".b", t(lin.bias))]
    return out


def load_decoder(dec, index, data):
    """Sets the decoder's weights from a blob (the inverse of write_decoder)."""
    with torch.no_grad():
        params = dict(decoder_tensors(dec))
        named = {}
        for i, L in enumerate(dec.layers):
            p = "dec%d." % i
            for name, lin in (("sa.in", L.sa_in), ("sa.out", L.sa_out), ("ca.q", L.ca_q), ("ca.out", L.ca_out),
                              ("lin1", L.lin1), ("lin2", L.lin2)):
                named[p + name + ".w"], named[p + name + ".b"] = lin.weight, lin.bias
            for name, n in (("norm1", L.norm1), ("norm2", L.norm2), ("norm3", L.norm3)):
                named[p + name + ".w"], named[p + name + ".b"] = n.weight, n.bias
        named["embedding"], named["fc.w"], named["fc.b"] = dec.embedding.weight, dec.fc.weight, dec.fc.bias
        b = dec.box
        for name, lin in (("tagatt", b.tagatt), ("fullatt", b.fullatt), ("mlp0", b.mlp0), ("mlp1", b.mlp1),
                          ("mlp2", b.mlp2), ("cls", b.cls)):
            named["bbox." + name + ".w"], named["bbox." + name + ".b"] = lin.weight, lin.bias
        for name in params:
            e = index[name]
            n = int(np.prod(e["shape"]))
            a = torch.from_numpy(np.array(data[e["offset"]:e["offset"] + n], dtype=np.float32).reshape(e["shape"]))
            if name == "pe":
                dec.pe = a.clone()
            else:
                named[name].copy_(a.reshape(named[name].shape))


def write_decoder(dec, folder):
    index, blobs, offset = {}, [], 0
    for name, a in decoder_tensors(dec):
        a = np.ascontiguousarray(a, dtype="<f4")
        index[name] = {"offset": offset, "shape": list(a.shape)}
        blobs.append(a.reshape(-1))
        offset += a.size
    with open(os.path.join(folder, "TableFormerDecoder.bin"), "wb") as f:
        for a in blobs:
            f.write(a.tobytes())
    with open(os.path.join(folder, "TableFormerDecoder.json"), "w") as f:
        json.dump({"tensors": index}, f, indent=1)
        f.write("\n")


def write_config(folder, side, max_steps):
    doc = {"word_map": M.WORD_MAP, "mean": M.MEAN, "std": M.STD, "resized_image": side, "max_steps": max_steps}
    with open(os.path.join(folder, "TableFormerConfig.json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_package(folder, name, onnx_path_writer):
    package = os.path.join(folder, name + ".mlpackage")
    shutil.rmtree(package, ignore_errors=True)
    os.makedirs(os.path.join(package, "Data"))
    onnx_path_writer(os.path.join(package, "Data", "model.onnx"))
    with open(os.path.join(package, "Manifest.json"), "w") as f:
        json.dump({"format": "onnx", "model": "Data/model.onnx"}, f, indent=2)
        f.write("\n")
    return package


def inline_identities(path):
    """The exporter shares equal weights through Identity nodes, which OpenCV's importer
    refuses: each becomes a copy of the weight under the node's output name."""
    import onnx
    from onnx import numpy_helper
    m = onnx.load(path)
    inits = {i.name: i for i in m.graph.initializer}
    keep = []
    for n in m.graph.node:
        if n.op_type == "Identity" and n.input[0] in inits:
            a = numpy_helper.to_array(inits[n.input[0]])
            m.graph.initializer.append(numpy_helper.from_array(a, n.output[0]))
        else:
            keep.append(n)
    del m.graph.node[:]
    m.graph.node.extend(keep)
    onnx.checker.check_model(m)
    onnx.save(m, path)


def export_encoder(encoder, path):
    encoder = encoder.eval()
    side = encoder.side
    x = torch.zeros(1, 3, side, side)
    with torch.no_grad():
        # The wrapper in eval mode too: the exporter restores the mode it finds, and a new
        # module is in training mode (which would leave the batch norms updating).
        torch.onnx.export(M.ExportEncoder(encoder).eval(), x, path, input_names=["image"],
                          output_names=M.ENCODER_OUTPUTS, opset_version=OPSET, do_constant_folding=True)
    inline_identities(path)


def export_folder(model, folder, max_steps):
    """The three table-structure files of a model folder."""
    os.makedirs(folder, exist_ok=True)
    model = model.eval()
    write_package(folder, "TableFormerEncoder", lambda p: export_encoder(model.encoder, p))
    write_decoder(model.decoder, folder)
    write_config(folder, model.encoder.side, max_steps)


def load_checkpoint(path):
    ck = torch.load(path, map_location="cpu")
    model = M.TableModel(ck["config"]["encoder"], ck["config"]["max_steps"], 0.0)
    model.load_state_dict(ck["model"])
    return model, ck


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("checkpoint")
    ap.add_argument("out")
    args = ap.parse_args()
    model, ck = load_checkpoint(args.checkpoint)
    export_folder(model, args.out, ck["config"]["max_steps"])
    print("wrote", args.out, "from step", ck.get("step"))


if __name__ == "__main__":
    main()
