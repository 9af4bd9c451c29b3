#include "travo/user_profile.h"

namespace travo {

void SaveUserProfile(System&) {}
void LoadUserProfile(System&) {}
void ChooseUser(System&) {}

}  // namespace travo
