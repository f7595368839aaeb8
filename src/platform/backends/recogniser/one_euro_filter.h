// The one-euro filter: a low-pass filter whose cut-off rises with the speed of the signal, so a
// still page stays steady and a moving one follows without lag. Used on the tracked page corners.
#pragma once

#include <cmath>

namespace ardeno::recogniser {

class OneEuroFilter {
public:
    OneEuroFilter(double minCutoffHz = 1.0, double beta = 0.02, double derivativeCutoffHz = 1.0)
        : minCutoff_(minCutoffHz), beta_(beta), derivativeCutoff_(derivativeCutoffHz) {}

    double Filter(double value, double timeSeconds) {
        if (!started_ || timeSeconds <= time_) {
            if (!started_) value_ = value, speed_ = 0;
            started_ = true;
            time_ = timeSeconds;
            return value_;
        }
        const double dt = timeSeconds - time_;
        time_ = timeSeconds;
        const double speed = (value - value_) / dt;
        speed_ += Alpha(derivativeCutoff_, dt) * (speed - speed_);
        value_ += Alpha(minCutoff_ + beta_ * std::abs(speed_), dt) * (value - value_);
        return value_;
    }
    void Reset() { started_ = false; }

private:
    static double Alpha(double cutoffHz, double dt) {
        const double tau = 1.0 / (2.0 * 3.14159265358979 * cutoffHz);
        return 1.0 / (1.0 + tau / dt);
    }
    double minCutoff_, beta_, derivativeCutoff_;
    bool started_ = false;
    double value_ = 0, speed_ = 0, time_ = 0;
};

}  // namespace ardeno::recogniser
