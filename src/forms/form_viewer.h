// Form viewer: the pages of form 200 on screen and printed, and the way to
// the electronic filing file.
#ifndef TALVERA_FORMS_FORM_VIEWER_H_
#define TALVERA_FORMS_FORM_VIEWER_H_

namespace talvera {

struct RunContext;

// Runs the form viewer of the open company.
// REQUIRES: ESTADO of the company is "- " or "+ ".
void VISUASOC(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_FORMS_FORM_VIEWER_H_
