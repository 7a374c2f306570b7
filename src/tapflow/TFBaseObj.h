#pragma once
// Common base of the items a rule's gate network links: conditions (type 0) and gates (type 1).
// The gate dialog lists both in one list and tells them apart by the type code; a condition
// asks the gates it feeds for their place in the network through GetGatePlace.

enum TFObjType : int {
    kTFObjCondition = 0,
    kTFObjGate = 1,
};

class CTFBaseObj {
public:
    explicit CTFBaseObj(int type) : m_type(type) {}
    virtual ~CTFBaseObj() = default;
    CTFBaseObj(const CTFBaseObj&) = delete;
    CTFBaseObj& operator=(const CTFBaseObj&) = delete;

    int GetType() const { return m_type; }

    // A gate's layer (1 to 3) and its row within the layer (0 to 7); true for a gate. A condition
    // has no place in the network and answers false. Every gate class gives its own answer, so
    // a condition can find and name the gates it feeds without knowing the gate class.
    virtual bool GetGatePlace(int& layer, int& deep) const = 0;

private:
    const int m_type;
};
