unit Scv.Interfaces;

interface

uses
  System.Classes;

type
  IShowable = interface;
  IObserver<T> = interface;

  IShowable = interface
    ['{7D8C2C5B-9E0A-4A8F-A2F1-3E0C7F4B1D21}']
    function Show: string;
    procedure Hide;
    function GetVisible: Boolean;
    property Visible: Boolean read GetVisible;
  end;

  IObservable<T> = interface(IInterface)
    ['{1B9E5C43-70D2-4F0E-9C3E-5A7A6A0C8E11}']
    function Subscribe(const Observer: IObserver<T>): IInterface;
    procedure Unsubscribe(const Observer: IObserver<T>);
  end;

  IObserver<T> = interface
    ['{C4A1E2F3-1111-4E5D-8F00-ABCDEF012345}']
    procedure OnNext(const Value: T);
    procedure OnError(E: TObject);
    procedure OnCompleted;
  end;

  IPersistable = interface(IShowable)
    ['{0F5D8E21-3C4B-4A59-9D6E-7F8091A2B3C4}']
    procedure SaveToStream(Stream: TStream);
    procedure LoadFromStream(Stream: TStream);
    function GetFileName: string;
    procedure SetFileName(const Value: string);
    function GetOnChanged: TNotifyEvent;
    procedure SetOnChanged(const Value: TNotifyEvent);
    property FileName: string read GetFileName write SetFileName;
    property OnChanged: TNotifyEvent read GetOnChanged write SetOnChanged;
  end;

  IAutomationServer = dispinterface
    ['{A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF}']
    procedure Start; dispid 1;
    procedure Stop; dispid 2;
    property Running: WordBool readonly dispid 3;
  end;

  TShowableBase = class(TInterfacedObject, IShowable)
  private
    FVisible: Boolean;
  protected
    function GetVisible: Boolean;
  public
    function Show: string; virtual;
    procedure Hide; virtual;
    procedure IShowable.Hide = HideAll;
    procedure HideAll;
  end;

  TShowableClass = class of TShowableBase;

function Supports(const Instance: IInterface; const IID: TGUID; out Intf): Boolean;
function CreateShowable(AClass: TShowableClass): IShowable;

implementation

function CreateShowable(AClass: TShowableClass): IShowable;
begin
  Result := AClass.Create;
end;

end.
