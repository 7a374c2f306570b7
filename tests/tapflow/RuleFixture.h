#pragma once
// A rule built for a test: conditions configured with chosen group indexes, gates used with a
// logic, links made on both sides, and an XML document to write into.

#include "RuleItems.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

class RuleFixture {
public:
    explicit RuleFixture(int ruleIndex = 0) : m_rule(ruleIndex, nullptr, nullptr, 0) { m_rule.Init(); }

    CTFRule& Rule() { return m_rule; }

    // Condition ownId configured, with that group index for the paths.
    CTFTrigger* Condition(int ownId, int group = -1)
    {
        CTFTrigger* t = m_rule.FindTrigger(ownId);
        if (!t)
            t = m_rule.AddTrigger(ownId);
        t->SetConfigured(1);
        t->SetGroupIndex(group < 0 ? ownId : group);
        return t;
    }

    CTFGate* Gate(int gateId, int logic) { return UseGate(m_rule, gateId, logic); }

    void Feed(CTFGate* gate, CTFTrigger* t) { ::Feed(gate, t); }
    void Feed(CTFGate* down, CTFGate* up) { ::Feed(down, up); }

    void ConfigureThen() { m_rule.FindThenEvent(0)->SetConfigured(1); }

private:
    CTFRule m_rule;
};

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// One document for a test, freed with it.
class TestDocument {
public:
    TestDocument() : m_parser(CXMLParser_New()) { m_root = m_parser->Create(QStringLiteral("Tapflow")); }
    ~TestDocument() { CXMLParser_Release(m_parser); }
    TestDocument(const TestDocument&) = delete;
    TestDocument& operator=(const TestDocument&) = delete;

    CXMLNode* Root() { return m_root; }
    QByteArray Text() const
    {
        QByteArray out;
        m_parser->Print(out);
        return out;
    }
    // Parses bytes into this document (its root replaces the created one).
    bool Parse(const QByteArray& bytes) { return m_parser->Parse(bytes, &m_root) == 0; }

private:
    CXMLParser* m_parser = nullptr;
    CXMLNode* m_root = nullptr;
};

// The named direct child, walking the children (not a deeper element of that name).
inline CXMLNode* ChildNamed(CXMLNode* parent, const QString& name)
{
    for (CXMLNode* c = parent ? parent->GetFirstChild() : nullptr; c; c = parent->GetNextChild())
        if (c->GetName() == name)
            return c;
    return nullptr;
}

// "name=value" of every attribute in order, joined by spaces.
inline QString AttributesOf(CXMLNode* element)
{
    QStringList parts;
    for (CXMLNodeAttr* a = element ? element->GetFirstAttr() : nullptr; a; a = element->GetNextAttr())
        parts.append(a->GetName() + QLatin1Char('=') + a->GetValue());
    return parts.join(QLatin1Char(' '));
}

inline std::vector<int> GateIds(const std::vector<CTFGate*>& list)
{
    std::vector<int> ids;
    for (const CTFGate* g : list)
        ids.push_back(g->GetGateID());
    return ids;
}
