#include <climits>

#include "executive/MainExecutive.h"

void MainExecutive::CmdVarSet() {
    RequireVariable();
    int32_t target = Operands.Variables.back();
    SetVariable(target, RequireValue());
}

// Sums and products wrap at 32 bits; the quotient truncates toward zero, is 0
// when either operand is 0, and INT_MIN / -1 wraps to INT_MIN.
void MainExecutive::CmdVarArithmetic(int code) {
    RequireVariable();
    int32_t target = Operands.Variables.back();
    int32_t a = RequireValue();
    int32_t b = RequireValue();
    uint32_t ua = uint32_t(a), ub = uint32_t(b);
    int32_t result = 0;
    switch (code) {
    case 4: result = int32_t(ua + ub); break;
    case 5: result = int32_t(ua - ub); break;
    case 6: result = int32_t(ua * ub); break;
    default:
        if (a == 0 || b == 0) result = 0;
        else if (a == INT_MIN && b == -1) result = INT_MIN;
        else result = a / b;
        break;
    }
    SetVariable(target, result);
}
