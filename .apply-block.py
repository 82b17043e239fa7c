import sys
p=sys.argv[1]
s=open(p).read()
block=open('/work/wt/canvasfile/.canvasdoc-block.txt').read()
if 'CanvasDocumentCanvasSize.cpp' not in s:
    anchor='    std::optional<qint64> lastNudgeAt() const { return m_lastNudgeAt; }\n'
    assert anchor in s
    s=s.replace(anchor, anchor+block,1)
    s=s.replace('#include <optional>\n','#include <optional>\n\nstruct CanvasFile;\n',1)
open(p,'w').write(s)
