#pragma once

namespace VozudOzev {

// Calls visit(start, end) for each maximal run [start, end) of the n positions where on(i) holds.
template <class On, class Visit>
void forEachRun(int n, On on, Visit visit)
{
    int i = 0;
    while (i < n) {
        if (!on(i)) {
            ++i;
            continue;
        }
        int e = i;
        while (e < n && on(e))
            ++e;
        visit(i, e);
        i = e;
    }
}

}  // namespace VozudOzev
