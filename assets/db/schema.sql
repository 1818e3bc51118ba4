-- The packaged progress database "bub": one row per unlocked level of each world, and the
-- fifteen achievements. The game never creates tables; it only reads and updates these.
PRAGMA journal_mode = DELETE;

CREATE TABLE bubbles (
    id INTEGER PRIMARY KEY,
    level INTEGER NOT NULL,
    bestscore INTEGER NOT NULL DEFAULT 0,
    star INTEGER NOT NULL DEFAULT 0,
    gametype INTEGER NOT NULL,
    UNIQUE (gametype, level)
);

CREATE TABLE achieve (
    id INTEGER PRIMARY KEY,
    idx INTEGER NOT NULL UNIQUE,
    state INTEGER NOT NULL DEFAULT 0
);

-- Level 1 of both worlds is unlocked from the start.
INSERT INTO bubbles (level, bestscore, star, gametype) VALUES (1, 0, 0, 1);
INSERT INTO bubbles (level, bestscore, star, gametype) VALUES (1, 0, 0, 2);

-- The achievements screen lists them in id order, which is idx order.
INSERT INTO achieve (id, idx, state) VALUES
    (1, 0, 0), (2, 1, 0), (3, 2, 0), (4, 3, 0), (5, 4, 0), (6, 5, 0), (7, 6, 0), (8, 7, 0),
    (9, 8, 0), (10, 9, 0), (11, 10, 0), (12, 11, 0), (13, 12, 0), (14, 13, 0), (15, 14, 0);
