// ProgressBar: one line on the terminal that fills as runs finish, with the time left.
#pragma once

#include <chrono>
#include <cstdio>

class ProgressBar {
public:
    static constexpr int kWidth = 40;

    ProgressBar(int total, std::FILE* out);

    void show(int done);
    // Ends the line.
    void finish();

private:
    int mTotal;
    std::FILE* mOut;
    bool mTerminal;
    int mLastTenth = -1;
    std::chrono::steady_clock::time_point mStart;
};
