#pragma once

namespace TestTemplates {

// A floating number: a label child, "FlowUp" of 0.5 s and "CritFlowUp" of 0.8 s.
inline const char* kNumberTemplate = R"({ "object": {
  "name": "Number",
  "components": [
    { "type": "Platform::AnimationPlayer" },
    { "type": "Common::Animation::ClipPlayerByName", "fields": { "anis": [
      { "name": "FlowUp", "aniClip": { "length": 0.5 } },
      { "name": "CritFlowUp", "aniClip": { "length": 0.8 } } ] } },
    { "type": "GamePlay::Func::FlowUpNumberItem",
      "fields": { "Text": { "$ref": "Number/Text", "component": "Platform::UI::Label" } } } ],
  "children": [ { "name": "Text", "components": [ { "type": "Platform::UI::Label" } ] } ] } })";

}  // namespace TestTemplates
