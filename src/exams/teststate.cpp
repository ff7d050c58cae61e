#include "exams/teststate.h"

void InstallTestDocument(AppContext& context)
{
    context.AddDocumentReset(Category::Test, [](AppContext& ctx) { CurrentTestDocument(ctx).Reset(ctx); });
}

TestDocument& CurrentTestDocument(AppContext& context)
{
    return context.State(kCurrentTest);
}

testtype& CurrentTest(AppContext& context)
{
    return CurrentTestDocument(context).Test();
}

void TakeSnapshot(AppContext& context)
{
    CurrentTestDocument(context).TakeSnapshot();
}

bool TestModified(AppContext& context)
{
    return CurrentTestDocument(context).TestModified();
}
