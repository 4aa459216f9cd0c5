#pragma once

#include "VozudOzev/Platform/OnnxTensor.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace VozudOzev {

// A network held by the module that carries OpenCV's dnn. The library reaches it only through
// this header, so a program that never opens a network never loads dnn and what it pulls in.
// Nothing of the library is linked into the module: only these inline types cross.
class OnnxNetwork {
public:
    virtual ~OnnxNetwork() = default;
    // Every output, in the network's order. Not re-entrant. Throws std::runtime_error with
    // OpenCV's complaint when an input is missing or misshapen.
    virtual std::vector<OnnxTensor> run(const std::vector<OnnxTensor>& inputs) = 0;
};

// The module's one entry point: the network serialised in `bytes`, or null with the reason in
// `error`.
using OpenOnnxNetwork = OnnxNetwork* (*)(const char* bytes, std::size_t size, std::string* error);
inline constexpr const char* openOnnxNetworkSymbol = "vozudozevOpenOnnxNetwork";
// The module's file, in lib/vantrel beside bin/ both in the build tree and where installed.
inline constexpr const char* onnxModuleFile = "../lib/vantrel/libvozudozev-onnx.so";

}  // namespace VozudOzev
