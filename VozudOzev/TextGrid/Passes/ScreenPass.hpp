#pragma once

#include "VozudOzev/TextGrid/Passes/PassDescription.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Passes/PassReport.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPage.hpp"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace VozudOzev {

// A named step of a stage over one page: a plain struct of parameters (Params, with its
// fields() table) and a run function over the page and the stage's work so far (Work).
// The parameters are the pass's own copy, so a stage's list can be tuned by name.
template <class Work>
class ScreenPass {
public:
    template <class Params>
    using Run = void (*)(const Params&, ScreenPage&, Work&, PassReport&);

    template <class Params>
    ScreenPass(std::string_view name, Run<Params> run, Params params = {}) : name_(name)
    {
        auto p = std::make_shared<Params>(std::move(params));
        parameters_ = [p] {
            std::vector<PassDescription::Parameter> out;
            for (const PassField<Params>& f : Params::fields())
                out.push_back({std::string(f.name), (*p).*f.member});
            return out;
        };
        set_ = [p](std::string_view field, double value) {
            for (const PassField<Params>& f : Params::fields())
                if (f.name == field) {
                    (*p).*f.member = value;
                    return true;
                }
            return false;
        };
        run_ = [p, run](ScreenPage& page, Work& work, PassReport& report) { run(*p, page, work, report); };
    }

    std::string_view name() const { return name_; }
    std::vector<PassDescription::Parameter> parameters() const { return parameters_(); }
    // False when the pass has no such parameter.
    bool set(std::string_view field, double value) { return set_(field, value); }
    void run(ScreenPage& page, Work& work, PassReport& report) const { run_(page, work, report); }

private:
    std::string_view name_;
    std::function<std::vector<PassDescription::Parameter>()> parameters_;
    std::function<bool(std::string_view, double)> set_;
    std::function<void(ScreenPage&, Work&, PassReport&)> run_;
};

}  // namespace VozudOzev
