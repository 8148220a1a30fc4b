unit Scv.Net.Http;

interface

uses
  System.SysUtils, System.Classes, System.Generics.Collections, Scv.Interfaces;

type
  THttpMethod = (hmGet, hmHead, hmPost, hmPut, hmDelete, hmPatch, hmOptions);
  THttpStatus = 100..599;

  THttpHeaders = class;
  THttpRequest = class;
  THttpResponse = class;

  THttpResponseCallback = reference to procedure(const Response: THttpResponse);
  THttpProgressEvent = procedure(Sender: TObject; const ContentLength, ReadCount: Int64;
    var Abort: Boolean) of object;

  ENetError = class(Exception);
  ENetHttpError = class(ENetError);
  ENetTimeout = class(ENetError);

  THttpHeaders = class(TDictionary<string, string>)
  public
    function Value(const Name: string): string;
    function Has(const Name: string): Boolean;
    procedure SetValue(const Name, Value: string);
  end;

  THttpRequest = class
  private
    FMethod: THttpMethod;
    FUrl: string;
    FHeaders: THttpHeaders;
    FBody: TStream;
  public
    constructor Create(AMethod: THttpMethod; const AUrl: string);
    destructor Destroy; override;
    function WithHeader(const Name, Value: string): THttpRequest;
    function WithBody(const Text: string): THttpRequest; overload;
    function WithBody(Stream: TStream; OwnsStream: Boolean = False): THttpRequest; overload;
    property Method: THttpMethod read FMethod;
    property Url: string read FUrl;
    property Headers: THttpHeaders read FHeaders;
  end;

  THttpResponse = class
  private
    FStatus: THttpStatus;
    FContent: TBytesStream;
  public
    function ContentAsString(Encoding: TEncoding = nil): string;
    property StatusCode: THttpStatus read FStatus;
    property Content: TBytesStream read FContent;
  end;

  THttpClient = class(TComponent)
  private
    FTimeout: Integer;
    FUserAgent: string;
    FOnReceiveData: THttpProgressEvent;
    FOnRedirect: TNotifyEvent;
    class var FDefaultUserAgent: string;
  public
    const DefaultTimeout = 60000;
    class constructor Create;
    function Execute(Request: THttpRequest): THttpResponse;
    function Get(const Url: string): THttpResponse;
    function Post(const Url: string; Body: TStream): THttpResponse; overload;
    function Post(const Url, Body: string): THttpResponse; overload;
    procedure ExecuteAsync(Request: THttpRequest; const Callback: THttpResponseCallback);
    function GetJson<T: class, constructor>(const Url: string): T;
    class property DefaultUserAgent: string read FDefaultUserAgent write FDefaultUserAgent;
  published
    property Timeout: Integer read FTimeout write FTimeout default DefaultTimeout;
    property UserAgent: string read FUserAgent write FUserAgent;
    property OnReceiveData: THttpProgressEvent read FOnReceiveData write FOnReceiveData;
    property OnRedirect: TNotifyEvent read FOnRedirect write FOnRedirect;
  end;

  THttpClientClass = class of THttpClient;

function HttpMethodToString(Method: THttpMethod): string;
function UrlEncode(const S: string): string;
function UrlDecode(const S: string): string;

implementation

end.
