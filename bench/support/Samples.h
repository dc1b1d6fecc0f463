#pragma once
#include <vector>

// Repeated measurements of one quantity. The median is reported, so one run
// disturbed by another user of the machine does not move the figure.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const { return values_.empty(); }
    double Median() const;

private:
    std::vector<double> values_;
};
