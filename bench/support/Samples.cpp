#include "Samples.h"
#include <algorithm>

double Samples::Median() const
{
    if (values_.empty())
        return 0.0;
    std::vector<double> sorted(values_);
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}
