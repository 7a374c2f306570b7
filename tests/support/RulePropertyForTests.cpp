// Linked into the test programs whose models enable rules: the rule property is registered before
// any test runs, as the program registers it at start.

#include "RulePropertyRegistration.h"

namespace {

[[maybe_unused]] const bool kRuleProperty = [] {
    RegisterRuleProperty();
    return true;
}();

} // namespace
