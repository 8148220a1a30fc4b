unit Shapes3D;

{$M+} // note

interface

uses
  System.SysUtils, System.Generics.Collections;

const
  MaxCount = 10;
  DefaultName: string = 'x; y';

resourcestring
  SNotFound = 'Not found';

type
  TAlign = (alNone, alTop,
    alBottom);
  TAligns = set of TAlign;
  TNotifyEvent = procedure(Sender: TObject) of object;
  PPoint3 = ^TPoint3;
  TFunc<T> = reference to function: T;

  /// <summary>A point.</summary>
  TPoint3 = packed record
  private
    FX: Double;
  public
    X, Y, Z: Double;
    function Length: Double;
    class operator Add(const A, B: TPoint3): TPoint3;
    case Integer of
      0: (A: Integer);
      1: (B: Double);
  end;

  IShowable = interface(IInterface)
    ['{8A3B2C1D-0000-4000-8000-000000000001}']
    function Show: string;
    property Name: string read GetName;
  end;

  EParseError = class(Exception);
  TFoo = class;
  TFooClass = class of TFoo;

  TBox<T: class> = class(TBase<T>)
  strict private
    FItem: T;
  Public
    type
      TKind = (kOne, kTwo);
      TInner = class
      public
        procedure InnerWork;
      end;
    const
      Limit = 5;
  public // comment
    [Weak] FOwner: TObject;
    class var Count: Integer;
    class function Create(A: Integer): TBox<T>; static;
    function Find<U: TBase>(const A: U): U; overload;
    function Find(A: Integer): T; overload;
    property P: Integer read FP; {see GetDC()}
  end deprecated 'use TBox2';

  TStringHelper = record helper for string
    function Upper: string;
  end;

  TShapeHelper = class helper for TObject
    procedure Draw;
  end;

  IDispatcher = dispinterface
    ['{8A3B2C1D-0000-4000-8000-000000000002}']
    procedure Invoke; dispid 1;
  end;

  TOuter = class(TObject)
  public type
    TMiddle = class
    public type
      TInner = record
        Value: Integer;
        procedure Reset;
      end;
    public
      procedure Work;
    end;
  private
    procedure Hidden;
  PROTECTED
    procedure Shown; virtual; abstract;
  end;

  TLegacy = object
    procedure Run;
  end;

  TMyInt = type Integer;
  TBytes = array of Byte;

function MakeCircle(R: Double): Integer; overload;
function MakeCircle(R, S: Double): Integer; overload;

implementation
end.
