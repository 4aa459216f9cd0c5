/*
 * Runs ONNX models through a separately loaded module, so only the first model opened loads it.
 * The constructor reads the whole model file and hands the bytes to the module's entry point,
 * which returns the network. predict turns each named input into a float tensor, runs the network
 * under a mutex because its run is not re-entrant, and returns each output as a float32 array
 * under its output name. Load failures, read failures and prediction failures all surface as
 * ModelError.
 */
#include "VozudOzev/Platform/OnnxModel.hpp"

#include "VozudOzev/Platform/ModelError.hpp"
#include "VozudOzev/Platform/OnnxNetwork.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

namespace VozudOzev {

struct OnnxModel::Impl {
    std::mutex mutex;
    std::unique_ptr<OnnxNetwork> network;
};

namespace {

// The module's entry point, loaded once on the first network; throws when it is not there.
OpenOnnxNetwork moduleEntry()
{
    // A function-local static makes the lookup run once per process; a failure is kept too, so
    // every later call throws the same message.
    static const auto entry = []() -> std::pair<OpenOnnxNetwork, std::string> {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        // The module is found relative to the executable's own directory; if the link cannot be
        // read, the path is empty and the file is sought relative to the working directory.
        const std::filesystem::path file = (program.parent_path() / onnxModuleFile).lexically_normal();
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return {nullptr, dlerror()};
        auto* open = reinterpret_cast<OpenOnnxNetwork>(dlsym(module, openOnnxNetworkSymbol));
        if (!open)
            return {nullptr, file.string() + " has no entry point"};
        return {open, {}};
    }();
    // The module is never closed, so the entry point stays valid for the life of the process.
    if (!entry.first)
        throw ModelError("cannot load the ONNX runtime: " + entry.second);
    return entry.first;
}

OnnxTensor toTensor(const std::string& name, const MultiArray& a)
{
    if (!a.valid() || a.shape.size() > 8)
        throw ModelError("model input " + name + " is not a usable array");
    OnnxTensor t{name, {}, {}};
    for (long long d : a.shape)
        t.shape.push_back(static_cast<int>(d));
    // A scalar array with no dimensions is passed as a one-element tensor of shape {1}.
    if (t.shape.empty())
        t.shape.push_back(1);
    const long long n = a.count();
    // Contiguous row-major float32 data is copied in one go; any other type or stride pattern is
    // read element by element and converted to float.
    if (a.type == MultiArray::ElementType::float32 && a.strides == MultiArray::rowMajorStrides(a.shape)) {
        t.values.assign(a.floats(), a.floats() + n);
        return t;
    }
    t.values.resize(static_cast<size_t>(n));
    for (long long j = 0; j < n; ++j)
        t.values[static_cast<size_t>(j)] = static_cast<float>(a.value(j));
    return t;
}

MultiArray fromTensor(const OnnxTensor& t)
{
    MultiArray a(std::vector<long long>(t.shape.begin(), t.shape.end()), MultiArray::ElementType::float32);
    std::copy_n(t.values.data(), std::min(static_cast<size_t>(a.count()), t.values.size()), a.floats());
    return a;
}

}  // namespace

OnnxModel::OnnxModel(const std::filesystem::path& file) : impl_(std::make_unique<Impl>())
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ModelError("cannot read model file " + file.string());
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        throw ModelError("model file " + file.string() + " is empty");
    std::string error;
    // The module allocates the network and the unique_ptr takes ownership of it; a null result
    // carries the module's reason in error.
    impl_->network.reset(moduleEntry()(bytes.data(), bytes.size(), &error));
    if (!impl_->network)
        throw ModelError("cannot load ONNX model " + file.string() + ": " + error);
}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
OnnxModel::~OnnxModel() = default;

FeatureMap OnnxModel::predict(const FeatureMap& inputs) const
{
    // Inputs are converted before the lock is taken, so only the network run itself is serialised
    // between threads.
    std::vector<OnnxTensor> tensors;
    for (const auto& [name, array] : inputs)
        tensors.push_back(toTensor(name, array));
    std::vector<OnnxTensor> outs;
    {
        std::lock_guard lock(impl_->mutex);
        try {
            outs = impl_->network->run(tensors);
        } catch (const std::runtime_error& e) {
            throw ModelError(std::string("model prediction failed: ") + e.what());
        }
    }
    FeatureMap result;
    for (const OnnxTensor& t : outs)
        result.emplace(t.name, fromTensor(t));
    return result;
}

}  // namespace VozudOzev
