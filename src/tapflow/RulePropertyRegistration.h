#pragma once
// The rule property is a property kind of the configuration model that this library builds; the
// model does not link this library, so the rule property's maker reaches its factory from here.

// Registers the rule property's maker with the model's property factory. The program does so first
// thing at start, before any configuration is made; tests whose models enable rules do so too.
void RegisterRuleProperty();
