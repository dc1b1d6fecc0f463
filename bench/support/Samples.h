#pragma once
#include <cstddef>
#include <vector>

// Repeated measurements of one quantity. The median is reported, so one run
// disturbed by another user of the machine does not move the figure; the
// spread shows how far the runs lay apart.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const { return values_.empty(); }
    size_t Count() const { return values_.size(); }
    // The same samples in another unit.
    Samples Scaled(double factor) const;
    // The same samples less a fixed amount (a baseline).
    Samples Shifted(double amount) const;
    double Median() const;
    // Half the distance between the smallest and the largest value, in percent
    // of the median; 0 for fewer than two values or a zero median.
    double SpreadPercent() const;

private:
    std::vector<double> values_;
};
