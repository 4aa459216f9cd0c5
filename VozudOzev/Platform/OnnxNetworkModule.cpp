// The module that carries OpenCV's dnn, loaded by OnnxModel when a network is first opened.
#include "VozudOzev/Platform/OnnxNetwork.hpp"

#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/dnn.hpp>

#include <stdexcept>

namespace {

using VozudOzev::OnnxTensor;

OnnxTensor fromMat(const cv::String& name, const cv::Mat& m)
{
    // The shape is taken from every dimension of the Mat and the values are converted to float
    // whatever their depth.
    OnnxTensor t{name, {}, {}};
    for (int d = 0; d < m.dims; ++d)
        t.shape.push_back(m.size[d]);
    cv::Mat f;
    m.convertTo(f, CV_32F);
    // A Mat that is not continuous is cloned into one block so a single pointer range covers all
    // of total().
    if (!f.isContinuous())
        f = f.clone();
    t.values.assign(f.ptr<float>(), f.ptr<float>() + f.total());
    return t;
}

class DnnNetwork final : public VozudOzev::OnnxNetwork {
public:
    // The output names are fixed when the network is opened; run returns its tensors in this
    // order.
    DnnNetwork(cv::dnn::Net net) : net_(std::move(net)), outputs_(net_.getUnconnectedOutLayersNames()) {}

    std::vector<OnnxTensor> run(const std::vector<OnnxTensor>& inputs) override
    {
        try {
            for (const OnnxTensor& in : inputs) {
                // A view of the caller's values: they outlive the forward pass below.
                const cv::Mat m(static_cast<int>(in.shape.size()), in.shape.data(), CV_32F,
                                const_cast<float*>(in.values.data()));
                net_.setInput(m, in.name);
            }
            std::vector<cv::Mat> outs;
            // Only the unconnected output layers are computed; results are paired with names by
            // index, stopping at the shorter list.
            net_.forward(outs, outputs_);
            std::vector<OnnxTensor> result;
            for (size_t i = 0; i < outs.size() && i < outputs_.size(); ++i)
                result.push_back(fromMat(outputs_[i], outs[i]));
            return result;
        } catch (const cv::Exception& e) {
            // OpenCV exceptions are rethrown as std::runtime_error, so callers across the module
            // boundary need no OpenCV types.
            throw std::runtime_error(e.what());
        }
    }

private:
    cv::dnn::Net net_;
    std::vector<cv::String> outputs_;
};

}  // namespace

// C linkage and default visibility let dlsym find the entry point by the plain name in
// openOnnxNetworkSymbol.
extern "C" __attribute__((visibility("default"))) VozudOzev::OnnxNetwork*
vozudozevOpenOnnxNetwork(const char* bytes, std::size_t size, std::string* error)
{
    // The importer logs its own complaint before throwing; the error carries it to the caller.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    try {
        cv::dnn::Net net = cv::dnn::readNetFromONNX(bytes, size);
        if (net.empty()) {
            *error = "holds no network";
            return nullptr;
        }
        // The plain OpenCV backend on the CPU is requested explicitly rather than left to OpenCV's
        // choice.
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        // Ownership passes to the caller.
        return new DnnNetwork(std::move(net));
    } catch (const cv::Exception& e) {
        *error = e.what();
        return nullptr;
    }
}
