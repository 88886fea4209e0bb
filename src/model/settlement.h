// Sections "L1", "L2", "L4", "L5" and "L6": the settlement of the tax, one
// row each (ALIQUI; "L6" is AGRUPO's entered cells).  Value 1 of every "L"
// section is the figure the screen starts from.
#ifndef TALVERA_MODEL_SETTLEMENT_H_
#define TALVERA_MODEL_SETTLEMENT_H_

#include "model/figure.h"

namespace talvera {
namespace l1 {  // gross quota, 21 values
inline constexpr SectionRow kRow{"L1", 1};
inline constexpr int kBase = 1;                    // "A6" value 40
inline constexpr int kCooperativeBase = 2;         // "CO" value 21
inline constexpr int kExtraCooperativeBase = 3;    // "CO" value 22
inline constexpr int kResidentMembersBase = 4;     // transparency
inline constexpr int kNonResidentMembersBase = 5;
inline constexpr int kUnidentifiedMembersBase = 6;
inline constexpr int kRate = 7;                    // percent
inline constexpr int kGrossQuota = 8;
inline constexpr int kNegativeQuotasToCompensate = 9;
inline constexpr int kClosing = 10;                // 20 + 21
inline constexpr int kNegativeQuotasPending = 11;  // "D5" value 30
inline constexpr int kNegativeQuotasCompensated = 12;
inline constexpr int kBaseAtOnePercent = 13;
inline constexpr int kIncreaseBefore = 14, kDecreaseBefore = 15;
inline constexpr int kSecondIncreaseBefore = 16, kSecondDecreaseBefore = 17;
inline constexpr int kIncreaseAfter = 18, kDecreaseAfter = 19;
inline constexpr int kAdjustedQuota = 20;
inline constexpr int kAddedToQuota = 21;
}  // namespace l1
namespace l2 {  // quota reductions, 40 values
inline constexpr SectionRow kRow{"L2", 1};
inline constexpr Range kLines{3, 17};
constexpr int Applied(int line) { return line + 20; }  // 23-37
inline constexpr int kClosing = 40;
}  // namespace l2
namespace l4 {  // limited deductions, 25 values
inline constexpr SectionRow kRow{"L4", 1};
inline constexpr int kQuota = 1;
inline constexpr int kSubtractedWithoutLimit = 2;
inline constexpr int kFirstFamily = 3;
inline constexpr int kFourthFamily = 4;
inline constexpr int kFifthFamily = 5;
inline constexpr int kThirdFamily = 6;
inline constexpr int kSecondFamily = 7;
inline constexpr int kSixthFamily = 8;
inline constexpr int kSecondSubtractedWithoutLimit = 9;
constexpr int Applied(int line) { return line + 10; }  // lines 3-8: 13-18
inline constexpr int kClosing = 25;
}  // namespace l4
namespace l5 {  // payments and result, 31 values
inline constexpr SectionRow kRow{"L5", 1};
inline constexpr int kQuota = 1;
inline constexpr int kStateQuota = 3;
inline constexpr int kOtherQuota = 4;
inline constexpr int kStateAfterPayments = 11;
inline constexpr int kOtherAfterPayments = 12;
inline constexpr int kResult = 19;       // State: to pay when positive, to refund when negative
inline constexpr int kOtherResult = 20;  // other administrations
}  // namespace l5
namespace l6 {  // joint-taxation split, 30 values
inline constexpr SectionRow kRow{"L6", 1};
}  // namespace l6
}  // namespace talvera

#endif  // TALVERA_MODEL_SETTLEMENT_H_
