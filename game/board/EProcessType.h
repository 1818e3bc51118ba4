// What the handling of a flying bubble's contact reports to the processors.
#pragma once

enum EProcessType : int {
    ProcessEnd = 0,
    ProcessLand = 1,
    ProcessHandled = 2,
};
