#pragma once

#include "Kestrow/Services/AlertPresenter.hpp"

#include <functional>
#include <vector>

namespace KestrowTest {

// Records every alert and answers with the scripted button; unscripted, it answers as a box
// closed with Escape does (the last, cancelling button), so that no test relaunches its own
// binary through "Quit & Reopen" by accident.
class FakeAlertPresenter final : public Kestrow::AlertPresenter {
public:
    int run(const Kestrow::Alert& alert) override
    {
        shown.push_back(alert);
        if (whileOpen)
            whileOpen();
        if (choice >= 0)
            return choice;
        return alert.buttons.isEmpty() ? 0 : static_cast<int>(alert.buttons.size()) - 1;
    }

    std::vector<Kestrow::Alert> shown;
    int choice = -1;  // -1: closed
    std::function<void()> whileOpen;  // runs as if during the modal loop
};

}  // namespace KestrowTest
