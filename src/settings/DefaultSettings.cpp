#include "settings/DefaultSettings.h"

namespace bv {

namespace {

constexpr const char ViewerText[] = R"INI([Setup]
Version=2.9.5
Session=600
nThread=8

[Window]
X=10
Y=10
CX=640
CY=480
)INI";

constexpr const char StatisticsText[] = R"INI([Setup]
Version=2.9.5
Total=0

[Response-Code]
100="Continue"
101="Switching Protocols"
200="OK"
201="Created"
202="Accepted"
203="Non Authoritative Information"
204="No Content"
205="Reset Content"
206="Partial Content"
300="Multiple Choices"
301="Moved Permanentaly"
302="Moved Temporarily"
303="See Other"
304="Not Modified"
305="Use Proxy"
400="Bad Request"
401="Unauthorized"
402="Payment Required"
403="Forbidden"
404="Not Found"
405="Method Not Allowed"
406="Not Acceptable"
407="Proxy Authentication Required"
408="Request Timeout"
409="Conflict"
410="Gone"
411="Length Required"
412="Precondition Failed"
413="Request Entity Too Large"
414="Request URI Too Long"
415="Unsupported Media Type"
416="Requested Range Not Satisfiable"
417="Expectation Failed"
500="Internal Server Error"
501="Not Implemented"
502="Bad Gateway"
503="Service Unavailable"
504="Gateway Timeout"
505="HTTP Version Not Supported"

[Query-Keyword]
*=q query search
1=google p q as_q as_epq as_oq
2=yahoo p va
3=infoseek qt
4=msn q MT
5=goo MT
6=odn key search QueryString
7=nifty Text
8=lycos query wfq
9=looksmart key
;10=go2net general
;11=metacrawler general
;12=webcrawler qkw searchText
;13=overture Keywords
;14=infospace qkw
;15=ask ask
;16=northernlight qr
;17=nlsearch qr
;18=attbi qry

[Browser-Pattern]
1= \IE6\ \Internet Explorer/6\ \compatible; MSIE 6\
2= \IE5.5\ \Internet Explorer/5.5\ \compatible; MSIE 5.5\
3= \IE5\ \Internet Explorer/5\ \compatible; MSIE 5\
4= \IE4\ \Internet Explorer/4\ \compatible; MSIE 4\
5= \IE3\ \Internet Explorer/3\ \compatible; MSIE 3\
6= \IE\ \Internet Explorer\ \MSIE\
7= \NN7\ \Netscape/7\
8= \NN6\ \Netscape6\
9= \NN5\ \Netscape5\ \Netscape Navigator/5\
10= \NN4.7\ \Netscape Navigator/4.7\ \Mozilla/4.7\
11= \NN4\ \Netscape Navigator/4\ \Mozilla/4\
12= \NN3\ \Netscape Navigator/3\ \Mozilla/3\
13= \NN2\ \Netscape Navigator/2\ \Mozilla/2\
14= \NN\ \Netscape\
15= \Opera\
16= \Konqueror\
17= \Safari\
18= \Firefox\ \Firebird\
19= \Linux\
20= \iMode\ \DoCoMo\ \Docomo\ \docomo\
21= \Robot\ \bot\ \Bot\ \ia_archiver\ \Scooter\ \WebCrawler\ \Sidewinder\ \Steeler\
;任意のパターンはここに挿入（以下は番号がずれるので注意）
22= \NN5\ \Mozilla/5\
23= \Mozilla\

[OS-Pattern]
1= \Windows XP\ \WinNT 5.1\ \Windows NT 5.1\
2= \Windows 2000\ \WinNT 5.0\ \Windows NT 5.0\
3= \Windows NT\ \WinNT\ \Windows NT\
4= \Windows ME\ \WinME\ \Win 9x 4.90\
5= \Windows 98\ \Win98\
6= \Windows 95\ \Win95\
7= \Windows\ \Win32\
8= \Macintosh\ \Mac_PowerPC\
9= \iMode\ \DoCoMo\
10= \Linux\
11= \FreeBSD\
12= \SunOS\

[Window]
X=200
Y=60
CX=600
CY=480

[Method]
nMethod=3
1=HEAD
2=GET
3=POST

[Status]
nStatus=3
1=200
2=206
3=304

[TargetTab]
1=Summary
2=Directory
3=URL
4=Host
5=User
6=Referer
7=Keyword
8=Error
9=Total

[Target]
1="50,Server"
2="300,URL"
3="50,Hits"

[DetailTab]
1=Detail
2=Month
3=Day
4=Week
5=Time
6=Host
7=Domain
8=User
9=Request
10=Directory
11=FileType
12=Referer
13=Keyword
14=Agent
15=Browser
16=OS
17=Term
18=Span

[Detail]
1="66,Date"
2="54,Time"
3="200,Host"
4="40,User"
5="44,Method"
6="130,URL"
7="70,Query"
8="30,HTTP"
9="40,Status"
10="56,Size"
11="200,Referer"
12="70,Keyword"
13="200,Agent"

[Total]
1=Access
2=Transfer
3=Session
4=Peek
Hits=Count
URL=Entrance
Status=Span

[Default]
Default=1
All=0
Dir=1
nExt=3
Ext1=cgi
Ext2=htm
Ext3=html
nKey=2
Key1="* /favicon.ico"
Key2="* /robots.txt"
nSum=7
Sum1=* "All entries"
Sum1.nKey=1
Sum1.Key1=*
Sum2=* "Page views"
Sum2.nKey=5
Sum2.Key1=*/
Sum2.Key2=*.asp
Sum2.Key3=*.htm
Sum2.Key4=*.html
Sum2.Key5=*.php
Sum3=* "CGI calls"
Sum3.nKey=2
Sum3.Key1=*.cgi
Sum3.Key2=*.pl
Sum4=* "File downloads"
Sum4.nKey=12
Sum4.Key1=*.arc
Sum4.Key2=*.arj
Sum4.Key3=*.bin
Sum4.Key4=*.com
Sum4.Key5=*.dll
Sum4.Key6=*.exe
Sum4.Key7=*.gz
Sum4.Key8=*.lzh
Sum4.Key9=*.pdf
Sum4.Key10=*.rar
Sum4.Key11=*.tar
Sum4.Key12=*.zip
Sum5=* "Image accesses"
Sum5.nKey=4
Sum5.Key1=*.gif
Sum5.Key2=*.jpg
Sum5.Key3=*.jpeg
Sum5.Key4=*.png
Sum6=* "Bookmarks"
Sum6.nKey=1
Sum6.Key1=/favicon.ico
Sum7=* "Robots"
Sum7.nKey=1
Sum7.Key1=/robots.txt
nDomain=1
Domain1=www.example.com
Open.TargetTab=1
Open.DetailTab=1
Open.Target="- 0"
)INI";

} // namespace

const char *defaultViewerSettingsText()
{
    return ViewerText;
}

const char *defaultStatisticsSettingsText()
{
    return StatisticsText;
}

} // namespace bv
