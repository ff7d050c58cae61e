#include "exams/teststate.h"

void InstallTestDocument(AppContext& context)
{
    context.AddDocumentReset(Category::Test, [](AppContext& ctx) { CurrentTestDocument(ctx).Reset(ctx); });
}

TestDocument& CurrentTestDocument(AppContext& context)
{
    TestDocument& document = context.State(kCurrentTest);
    if (document.Path().isEmpty())
        document.SetPath(context.Paths().newTestPlaceholder);
    return document;
}

const QString& CurrentTestFile(AppContext& context)
{
    return CurrentTestDocument(context).Path();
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
