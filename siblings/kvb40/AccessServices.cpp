// O_VERIFI, LEERSPR and LEERSCC: the access check and the control-level rights.

#include <string>

#include "siblings/kit/CallTrace.h"
#include "siblings/kvb40/AnswerStore.h"
#include "siblings/kvb40/Kvb40.h"

namespace kvb40 {

void Configure(Answers answers) { AnswerStore::Instance().Set(std::move(answers)); }
Answers CurrentAnswers() { return AnswerStore::Instance().Get(); }

std::uint8_t O_VERIFI(const char* user, std::string_view application, std::string_view procedure) {
  const std::uint8_t granted = AnswerStore::Instance().Grants(procedure) ? 1 : 0;
  if (runtime::Tracing()) {
    siblingkit::TraceCall("O_VERIFI", {siblingkit::TextArg(user), application, procedure}, int{granted});
  }
  return granted;
}

std::string LEERSPR(std::string_view application, std::string_view procedure) {
  std::string rights = AnswerStore::Instance().ReadRights();
  if (runtime::Tracing()) siblingkit::TraceCall("LEERSPR", {application, procedure}, rights);
  return rights;
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group, std::optional<std::uint8_t> option) {
  std::string rights = AnswerStore::Instance().ControlRights(control);
  if (runtime::Tracing()) {
    runtime::TraceList args = {application, procedure, control, group};
    // The fifth argument is reported only when it was passed.
    if (option) args.emplace_back(int{*option});
    siblingkit::TraceCall("LEERSCC", std::move(args), rights);
  }
  return rights;
}

}  // namespace kvb40
