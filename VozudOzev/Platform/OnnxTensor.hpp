#pragma once

#include <string>
#include <vector>

namespace VozudOzev {

// A named float32 tensor, row-major, as it crosses into and out of the ONNX module.
struct OnnxTensor {
    std::string name;
    std::vector<int> shape;
    std::vector<float> values;

    bool operator==(const OnnxTensor&) const = default;
};

}  // namespace VozudOzev
