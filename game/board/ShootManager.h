// Counts the shots of a board and, in world 1, pushes the board down every few shots.
#pragma once

class ShootManager {
public:
    static ShootManager* shareShootManager();

    // Shots per push for the running world-1 level; world 2 keeps the previous value.
    void computeStandard();
    // Counts a shot unless counting is off; every standard-th counted world-1 shot pushes the board.
    void increase();
    // Back to the start of a board: no shots, no pushes, counting on.
    void reset();

    int getShotCount() const { return _shotCount; }
    void setShotCount(int count) { _shotCount = count; }
    int getPushCount() const { return _pushCount; }
    void setPushCount(int count) { _pushCount = count; }
    int getStandard() const { return _standard; }
    bool isCounting() const { return _counting; }
    void setCounting(bool counting) { _counting = counting; }

private:
    ShootManager() = default;

    int _shotCount = 0;
    int _pushCount = 0;
    int _standard = 0;
    bool _counting = true;
};
