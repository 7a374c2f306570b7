#pragma once
// Common base of the objects the configuration and device trees point at: a kind tag, so a tree
// item can tell what it holds.

enum ObjKind : int {
    kObjGroupMgr = 0,
    kObjGroup = 1,
    kObjConfig = 2,
    kObjSlot = 3,
};

class CBaseObj {
public:
    explicit CBaseObj(int kind) : m_kind(kind) {}
    virtual ~CBaseObj() = default;
    CBaseObj(const CBaseObj&) = delete;
    CBaseObj& operator=(const CBaseObj&) = delete;

    int GetObjType() const { return m_kind; }

private:
    const int m_kind;
};
