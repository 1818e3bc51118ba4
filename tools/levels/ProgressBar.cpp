/*
 * Reports progress as a redrawn bar on a terminal, or as occasional lines when the output goes
 * elsewhere.
 */
#include "levels/ProgressBar.h"

#include <string>
#include <unistd.h>

ProgressBar::ProgressBar(int total, std::FILE* out)
    : mTotal(total > 0 ? total : 1), mOut(out), mTerminal(::isatty(::fileno(out)) != 0),
      mStart(std::chrono::steady_clock::now()) {}

void ProgressBar::show(int done) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    // With 50 of 200 runs done after 30 s, 10 of 40 places are filled and 30 * 150 / 50 = 90 s are
    // left. done must lie between 0 and mTotal, or a fill count below turns negative.
    const int filled = done * kWidth / mTotal;
    const double left = done > 0 ? elapsed * (mTotal - done) / done : 0.0;
    if (!mTerminal) {
        // A log file gets a line per tenth instead of a redrawn bar.
        const int tenth = done * 10 / mTotal;
        // mLastTenth starts at -1, so the first call prints even at 0.
        if (tenth == mLastTenth) {
            return;
        }
        mLastTenth = tenth;
        std::fprintf(mOut, "%d/%d runs, %.0f s, about %.0f s left\n", done, mTotal, elapsed, left);
        std::fflush(mOut);
        return;
    }
    const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '.');
    std::fprintf(mOut, "\r[%s] %d/%d runs  %.0f s  ~%.0f s left ", bar.c_str(), done, mTotal, elapsed, left);
    std::fflush(mOut);
}

void ProgressBar::finish() {
    if (mTerminal) {
        std::fputc('\n', mOut);
        std::fflush(mOut);
    }
}
